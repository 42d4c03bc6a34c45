/*
 * Works out a panel's rectangles ahead of time and paints them on request. SetRect derives the
 * caption and text areas from the panel's rectangle, and the button's presence shortens the
 * caption. Draw stores the page's DC in m_pDC and calls the virtual Paint; the drawing helpers all
 * use that pointer, so they belong inside a Draw call.
 */
#include "controls/CaptionPanelBase.h"

#include "controls/PenSelector.h"
#include "foundation/ShellUtils.h"
#include "resources/ResourceIds.h"

namespace {

const int kButtonSize = 20;
const COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

CCaptionPanelBase::CCaptionPanelBase()
    : m_pDC(nullptr),
      m_clrFrame(::GetSysColor(COLOR_BTNFACE)),
      m_clrCaptionBack(::GetSysColor(COLOR_BTNFACE)),
      m_clrText(::GetSysColor(COLOR_BTNTEXT)),
      m_nCaptionHeight(20),
      m_nMargin(1),
      m_bTextRectFixed(FALSE)
{
    m_font.SetFont(14, FW_BOLD, FALSE, FALSE, "Arial");
}

CCaptionPanelBase::~CCaptionPanelBase() = default;

void CCaptionPanelBase::Draw(CDC* pDC)
{
    m_pDC = pDC;
    Paint();
}

void CCaptionPanelBase::SetRect(int nLeft, int nTop, int nRight, int nBottom)
{
    m_rcPanel.SetRect(nLeft, nTop, nRight, nBottom);
    // For a panel (10, 10, 210, 100) with margin 1 the caption is (11, 11, 209, 30). With a button
    // its right edge is 210 - 1 - 20 - 1 = 188, where PlaceButton puts the button.
    int nCaptionRight = HasButton() ? nRight - m_nMargin - kButtonSize : nRight;
    m_rcCaption.SetRect(nLeft + m_nMargin, nTop + m_nMargin, nCaptionRight - m_nMargin, nTop + m_nCaptionHeight);
    if (!m_bTextRectFixed)
        m_rcText.SetRect(m_rcCaption.left + 2, m_rcCaption.top + 3, m_rcCaption.right - 2, m_rcCaption.bottom);
}

BOOL CCaptionPanelBase::SetRectFromDlgItem(UINT nID, CWnd* pDialog)
{
    HWND hItem = ::GetDlgItem(pDialog->GetSafeHwnd(), (int)nID);
    // The panel keeps its old place when the control does not exist.
    if (hItem == nullptr)
        return FALSE;
    CRect rc;
    ::GetWindowRect(hItem, &rc);
    pDialog->ScreenToClient(rc);
    SetRect(rc.left, rc.top, rc.right, rc.bottom);
    return TRUE;
}

void CCaptionPanelBase::SetTextRect(int nLeft, int nTop, int nRight, int nBottom)
{
    m_rcText.SetRect(nLeft, nTop, nRight, nBottom);
    m_bTextRectFixed = TRUE;
}

void CCaptionPanelBase::SetColors(COLORREF clrText, COLORREF clrFrame, COLORREF clrCaptionBack)
{
    m_clrText = clrText;
    m_clrFrame = clrFrame;
    m_clrCaptionBack = clrCaptionBack;
}

BOOL CCaptionPanelBase::SetCaptionFont(int nHeight, int nWeight, BOOL bItalic, BOOL bUnderline, LPCSTR lpszFaceName)
{
    return m_font.SetFont(nHeight, nWeight, bItalic, bUnderline, lpszFaceName);
}

BOOL CCaptionPanelBase::SetupButton(UINT nID, CWnd* pDialog, BOOL bPlaceNow)
{
    // A button already attached is not subclassed again, so a second call only sets it up anew.
    if (!HasButton() && !m_button.SubclassDlgItem(nID, pDialog))
        return FALSE;
    SetupImageButton(&m_button, kWhite, IDI_PANEL_BUTTON);
    m_button.SetBorderStyle(CImageButton::BORDER_NONE);
    m_button.SetDrawFocus(FALSE);
    // Same panel rectangle, but now that HasButton is true the caption gets shorter. PlaceButton
    // relies on this new right edge.
    SetRect(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom);
    if (bPlaceNow)
        PlaceButton();
    return TRUE;
}

void CCaptionPanelBase::PlaceButton()
{
    if (HasButton())
        m_button.SetWindowPos(nullptr, m_rcCaption.right, m_rcCaption.top, kButtonSize, kButtonSize,
                              SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCaptionPanelBase::Paint()
{
    DrawFrame();
    m_pDC->FillSolidRect(m_rcCaption, m_clrCaptionBack);
    DrawCaptionText();
}

void CCaptionPanelBase::DrawCaptionText()
{
    DrawCaptionTextAt(m_rcText, m_clrText);
}

void CCaptionPanelBase::DrawCaptionTextAt(const CRect& rect, COLORREF clr)
{
    // The DC is the page's, so font, mode and colour are put back afterwards.
    CFont* pOldFont = m_pDC->SelectObject(m_font.GetFont());
    int nOldMode = m_pDC->SetBkMode(TRANSPARENT);
    COLORREF clrOld = m_pDC->SetTextColor(clr);
    CRect rc = rect;
    m_pDC->DrawText(m_strText, rc, DT_VCENTER | DT_SINGLELINE);
    m_pDC->SetTextColor(clrOld);
    m_pDC->SetBkMode(nOldMode);
    m_pDC->SelectObject(pOldFont);
}

void CCaptionPanelBase::DrawFrame()
{
    CPenSelector pens(m_pDC);
    // The default margin of 1 gives width 0, which GDI draws one pixel wide.
    pens.SetPen(m_clrFrame, PS_SOLID, m_nMargin - 1);
    // Rectangle also fills the inside with the DC's current brush, so the frame has to come before
    // the caption bar and text.
    m_pDC->Rectangle(m_rcPanel);
    int y = m_rcCaption.bottom + m_nMargin;
    m_pDC->MoveTo(m_rcCaption.left, y);
    m_pDC->LineTo(m_rcPanel.right, y);
    if (HasButton()) {
        int x = m_rcCaption.right - m_nMargin;
        m_pDC->MoveTo(x, m_rcCaption.top);
        m_pDC->LineTo(x, y);
    }
}
