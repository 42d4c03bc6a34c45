/*
 * Shows a modal dialog about a web page through the prompt layer and opens the stored address when
 * the link button is clicked, unless it is empty.
 */
#include "controls/WebLinkDlg.h"

#include "foundation/ShellUtils.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CWebLinkDlg, CDialog)

BEGIN_MESSAGE_MAP(CWebLinkDlg, CDialog)
    ON_BN_CLICKED(IDC_WEB_LINK_OPEN, OnOpenLink)
END_MESSAGE_MAP()

CWebLinkDlg::CWebLinkDlg(LPCSTR lpszAddress, CWnd* pParentWnd)
    : CDialog(IDD_WEB_LINK, pParentWnd), m_strAddress(lpszAddress)
{
}

INT_PTR CWebLinkDlg::DoModal()
{
    // CDialog is named because a plain DoModal call would come back here endlessly.
    return CPromptLayer::Ask("WebLink", m_strAddress, IDCANCEL, [this] { return (int)CDialog::DoModal(); });
}

void CWebLinkDlg::OnOpenLink()
{
    if (!m_strAddress.IsEmpty())
        OpenWebPage(m_strAddress, TRUE);
}
