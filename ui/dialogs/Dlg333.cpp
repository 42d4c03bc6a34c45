/*
 * Shows the request for a disk and lets another folder replace the opener's m_strFolder.
 */
#include "ui/dialogs/Dlg333.h"

#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/TreeSelectDlg.h"

BEGIN_MESSAGE_MAP(CDlg333, CSmallDialog)
    ON_BN_CLICKED(IDC_DISK_PROMPT_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CDlg333::CDlg333(CWnd* pParentWnd) : CSmallDialog(IDD_DISK_PROMPT, pParentWnd)
{
}

void CDlg333::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DISK_PROMPT_TEXT, m_strMessage);
}

void CDlg333::OnBrowse()
{
    CTreeSelectDlg tree(this);
    tree.m_strPrompt = m_strTreePrompt;
    // A cancelled tree leaves this dialog open with the opener's folder unchanged, so OK can still
    // take it.
    if (tree.DoModal() != IDOK)
        return;
    m_strFolder = tree.m_strFolder;
    EndDialog(IDOK);
}
