// CCheckStateString: one record of a check-box tree selection (.xsel files): the text that names an
// item and the item's check state. Archive form: the text, then the state as a 32-bit integer.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CCheckStateString : public CObject
{
    DECLARE_SERIAL(CCheckStateString)
public:
    CCheckStateString() : m_nState(0) {}
    CCheckStateString(LPCSTR lpszText, int nState) : m_strText(lpszText), m_nState(nState) {}

    void Serialize(CArchive& ar) override;

    CString m_strText;
    int m_nState;
};
