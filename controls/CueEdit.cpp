/*
 * Draws the hint straight onto the client area on painting, erasing, focus and settings changes,
 * as long as the shown flag is set. EN_CHANGE sets the flag from the text length. It starts FALSE,
 * so a new empty control shows no hint until SetCueShown or a change that leaves it empty.
 */
#include "controls/CueEdit.h"

#include "mfc/ClientDC.h"
#include "mfc/Rect.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CCueEdit, CEdit)

BEGIN_MESSAGE_MAP(CCueEdit, CEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
    ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnFocusGained)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CCueEdit::CCueEdit() : m_clrCue(::GetSysColor(COLOR_GRAYTEXT)), m_szCue(), m_nCueLength(0), m_bCueShown(FALSE)
{
}

void CCueEdit::SetCueText(LPCSTR lpszCue)
{
    // The length stops at 128, so the terminator lands at index 128 at the latest, the last of the
    // 129 bytes.
    size_t nLength = lpszCue != nullptr ? strnlen(lpszCue, MAX_CUE) : 0;
    memcpy(m_szCue, lpszCue, nLength);
    m_szCue[nLength] = '\0';
    m_nCueLength = (int)nLength;
}

void CCueEdit::SetCueShown(BOOL bShown)
{
    // The flag is a BYTE: without the comparison a BOOL of 256 would be stored as 0.
    m_bCueShown = bShown != FALSE;
    if (m_bCueShown)
        PaintCue();
}

BOOL CCueEdit::OnChange()
{
    BOOL bShown = GetWindowTextLength() == 0;
    if (!bShown && m_bCueShown) {
        // The cue may stand where the text does not reach.
        m_bCueShown = FALSE;
        Invalidate();
    } else {
        SetCueShown(bShown);
    }
    // The parent hears of the change as well.
    return FALSE;
}

BOOL CCueEdit::OnFocusGained()
{
    if (m_bCueShown)
        PaintCue();
    return FALSE;
}

void CCueEdit::OnPaint()
{
    // The control paints first; in the other order its own drawing would cover the cue.
    Default();
    if (m_bCueShown)
        PaintCue();
}

BOOL CCueEdit::OnEraseBkgnd(CDC* pDC)
{
    BOOL bErased = CEdit::OnEraseBkgnd(pDC);
    if (bErased && m_bCueShown)
        PaintCue();
    return bErased;
}

void CCueEdit::OnSettingChange(UINT uFlags, LPCSTR lpszSection)
{
    CEdit::OnSettingChange(uFlags, lpszSection);
    if (m_bCueShown)
        PaintCue();
}

void CCueEdit::PaintCue()
{
    if (m_nCueLength == 0 || m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    int nSaved = dc.SaveDC();
    HGDIOBJ hFont = (HGDIOBJ)SendMessage(WM_GETFONT);
    if (hFont != nullptr)
        dc.SelectObject(hFont);
    dc.SetTextColor(m_clrCue);
    dc.SetBkColor(::GetSysColor(COLOR_WINDOW));
    CRect rc;
    GetClientRect(rc);
    rc.OffsetRect(1, 1);
    // DT_VCENTER works only together with DT_SINGLELINE.
    dc.DrawText(CString(m_szCue, m_nCueLength), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreDC(nSaved);
}
