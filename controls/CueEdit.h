// CCueEdit: an edit control that shows a hint (the cue) in its own colour while it is empty. The
// cue is drawn over the control after its own painting, so typing drops it at once and emptying
// the control brings it back. The parent still receives EN_CHANGE and EN_SETFOCUS.
#pragma once

#include "mfc/Edit.h"

class CCueEdit : public CEdit
{
    DECLARE_DYNAMIC(CCueEdit)
public:
    // The longest cue kept; a longer one is cut.
    enum { MAX_CUE = 128 };

    CCueEdit();

    void SetCueText(LPCSTR lpszCue);
    CString GetCueText() const { return CString(m_szCue, m_nCueLength); }
    void SetCueColor(COLORREF clr) { m_clrCue = clr; }
    // Showing the cue paints it at once.
    void SetCueShown(BOOL bShown);
    BOOL IsCueShown() const { return m_bCueShown; }

protected:
    afx_msg BOOL OnChange();
    afx_msg BOOL OnFocusGained();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    DECLARE_MESSAGE_MAP()

private:
    void PaintCue();

    COLORREF m_clrCue;
    char m_szCue[MAX_CUE + 1];
    int m_nCueLength;
    BYTE m_bCueShown;
};
