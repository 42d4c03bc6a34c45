/*
 * Shows the wizard's first page in an HTML control placed on a template static, and turns the text
 * sent by a page link into either a move to the second page or the end of the dialog. A link
 * arrives in OnHtmlCommand as a global memory block, which is copied and freed before
 * OnPageCommand compares its word.
 */
#include "ui/dialogs/OEWizardDlg.h"

#include "resources/ResourceIds.h"
#include "ui/dialogs/HtmlPageSource.h"

BEGIN_MESSAGE_MAP(COEWizardDlg, CDialog)
    ON_MESSAGE(WM_HTMLCTRL_GEVENT, OnHtmlCommand)
END_MESSAGE_MAP()

COEWizardDlg::COEWizardDlg(CWnd* pParentWnd) : CDialog(IDD_OE_WIZARD, pParentWnd) {}

BOOL COEWizardDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    if (m_html.CreateFromStatic(IDC_OEWIZARD_PAGE, this)) {
        m_html.SetCancelMouseSelect(TRUE);
        m_html.SetCancelRButton(TRUE);
        m_html.NavigateRes("oewiz1.html", CHtmlPageSource::GetLibrary());
    }
    return TRUE;
}

LRESULT COEWizardDlg::OnHtmlCommand(WPARAM, LPARAM lParam)
{
    // The block is this handler's to free, even when it cannot be locked; the command is then
    // empty and matches no word.
    HGLOBAL hText = reinterpret_cast<HGLOBAL>(lParam);
    if (hText == nullptr)
        return 0;
    CString strCommand;
    if (const char* pszText = static_cast<const char*>(::GlobalLock(hText))) {
        strCommand = pszText;
        ::GlobalUnlock(hText);
    }
    ::GlobalFree(hText);
    OnPageCommand(strCommand);
    return 0;
}

void COEWizardDlg::OnPageCommand(const CString& strCommand)
{
    // The control hands the link's whole address: the word follows its "GEVENT:".
    CString strText = strCommand;
    // The prefix has to go before the search for a colon, or the word would be "GEVENT". For
    // "GEVENT:GE_CANCEL:x" the rest is "GE_CANCEL:x", the colon is at 9 and the word is
    // "GE_CANCEL". An unknown word leaves the dialog as it is.
    if (strText.Left(7).CompareNoCase("GEVENT:") == 0)
        strText = strText.Mid(7);
    int nColon = strText.Find(':');
    CString strWord = nColon >= 0 ? strText.Left(nColon) : strText;
    if (strWord.CompareNoCase("GE_IDEMPTY") == 0)
        EndDialog(resultMainIdentity);
    else if (strWord.CompareNoCase("GE_IDNOTEMPTY") == 0)
        m_html.NavigateRes("oewiz2.html", CHtmlPageSource::GetLibrary());
    else if (strWord.CompareNoCase("GE_SYNC_GETIT") == 0)
        EndDialog(resultChooseIdentity);
    else if (strWord.CompareNoCase("GE_CANCEL") == 0)
        EndDialog(IDCANCEL);
}
