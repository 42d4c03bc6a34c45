// CProgressCtrlXEX: a CProgressCtrlX with 64-bit range and position (bytes of a backup), and a
// position that continues across sections (the volumes of a split backup: SetLastSection adds the
// bytes of the sections already done). Ranges past 2,147,483,646 are shown scaled to the
// control's 0 ... 2,147,483,647.
#pragma once

#include "classlib/ProgressCtrlX.h"

class CProgressCtrlXEX : public CProgressCtrlX
{
    DECLARE_DYNAMIC(CProgressCtrlXEX)
public:
    CProgressCtrlXEX();

    using CProgressCtrlX::SetRange;
    // Hides the int position of the base, so that any position given is taken as 64-bit.
    void SetRange(unsigned __int64 nLower, unsigned __int64 nUpper);
    void SetPos(unsigned __int64 nPos);
    unsigned __int64 GetPos_Total() const { return m_nTotal; }
    void SetLastSection(unsigned __int64 nOffset) { m_nSectionOffset = nOffset; }
    void ClearLongProgress();
    BOOL IsScaled() const { return m_bScaled; }

private:
    unsigned __int64 m_nLower;
    unsigned __int64 m_nUpper;
    unsigned __int64 m_nTotal;
    unsigned __int64 m_nSectionOffset;
    bool m_bScaled;
};
