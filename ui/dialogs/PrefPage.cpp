/*
 * Sets up and paints the caption band, and gives derived pages the shared steps for checking
 * values. CheckValues here only runs the data exchange; a page with rules of its own can end a
 * failed check with Refuse, which brings the page up, shows the message and returns FALSE.
 */
#include "ui/dialogs/PrefPage.h"

#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"

namespace {

const int kCaptionHeight = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CPrefPage, CGPageDlg)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPrefPage::CPrefPage(UINT nIDTemplate, UINT nTitleID, CWnd* pParent)
    : CGPageDlg(nIDTemplate, pParent), m_nIDTemplate(nIDTemplate), m_nTitleID(nTitleID)
{
}

BOOL CPrefPage::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(RGB(255, 255, 255), TRUE);
    CRect rcClient;
    GetClientRect(rcClient);
    m_caption.SetRect(0, 0, rcClient.right, kCaptionHeight);
    m_caption.SetTextRect(4, 2, rcClient.right, kCaptionHeight);
    m_caption.SetColors(RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255));
    m_caption.SetGradientColors(0xAAAAAA, 0xFFFFFF);
    m_caption.LoadText(m_nTitleID);
    m_caption.SetCaptionFont(16, FW_BOLD, FALSE, FALSE, "Arial");
    return TRUE;
}

void CPrefPage::OnPaint()
{
    CPaintDC dc(this);
    m_caption.Draw(&dc);
}

BOOL CPrefPage::CheckValues()
{
    return UpdateData(TRUE);
}

BOOL CPrefPage::Refuse(UINT nMessageID, int nFocusID)
{
    CWnd* pTop = GetTopLevelParent();
    // SendMessage returns only when the dialog has handled the request, so it comes before the
    // message box opens.
    if (pTop != nullptr)
        pTop->SendMessage(WM_PREFS_SHOW_PAGE, m_nIDTemplate);
    CString strMessage;
    strMessage.LoadString(nMessageID);
    CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | MB_ICONEXCLAMATION, GetSafeHwnd());
    // The focus is set after the box has closed, because closing it hands the focus back to the
    // window that had it.
    CWnd* pControl = GetDlgItem(nFocusID);
    if (pControl != nullptr)
        GotoDlgCtrl(pControl);
    return FALSE;
}

int CPrefPage::ChoiceOrDefault(int nStored, int nCount, int CSettings::*pValue)
{
    // With nCount 3, stored values 0 to 2 are kept, while -1 or 3 gives the default of the setting
    // pValue points to.
    return nStored >= 0 && nStored < nCount ? nStored : CSettings::GetDefault(pValue);
}
