/*
 * Shows a program's texts through data exchange and makes its web and mail controls into links
 * when their addresses are set.
 */
#include "ui/dialogs/LinksDlg.h"

#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CLinksDlg::CLinksDlg(CWnd* pParentWnd) : CSmallDialog(IDD_LINKS, pParentWnd)
{
}

void CLinksDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LINKS_NAME, m_strName);
    DDX_Text(pDX, IDC_LINKS_AUTHOR, m_strAuthor);
    DDX_Text(pDX, IDC_LINKS_NOTES, m_strNotes);
    DDX_Control(pDX, IDC_LINKS_MAIL, m_linkMail);
    DDX_Control(pDX, IDC_LINKS_WEB, m_linkWeb);
}

BOOL CLinksDlg::OnInitDialog()
{
    // Must come first: its data exchange attaches the two link members to their controls, which
    // the calls below work on.
    CSmallDialog::OnInitDialog();
    if (!m_strWebAddress.IsEmpty()) {
        m_linkWeb.SetHyperLink(m_strWebAddress);
        m_linkWeb.SetWindowText(m_strWebAddress);
    }
    if (!m_strMailAddress.IsEmpty()) {
        m_linkMail.SetHyperLink("mailto:" + m_strMailAddress);
        m_linkMail.SetWindowText(m_strMailAddress);
    }
    // Nothing here is typed: the focus goes to OK, not into the first text.
    GotoDlgCtrl(GetDlgItem(IDOK));
    // FALSE tells the system that the focus is already set; TRUE would move it to the first
    // control.
    return FALSE;
}
