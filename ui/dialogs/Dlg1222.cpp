#include "ui/dialogs/Dlg1222.h"

#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CDlg1222::CDlg1222(CWnd* pParentWnd) : CSmallDialog(IDD_MAIL_FOLDER_PROPERTIES, pParentWnd), m_nMessages(0)
{
}

void CDlg1222::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAIL_FOLDER_NAME, m_strFolderName);
    DDX_Text(pDX, IDC_MAIL_FOLDER_FILE, m_strFileName);
    DDX_Text(pDX, IDC_MAIL_FOLDER_PATH, m_strPath);
    DDX_Text(pDX, IDC_MAIL_FOLDER_SIZE, m_strSize);
    DDX_Text(pDX, IDC_MAIL_FOLDER_MESSAGES, m_nMessages);
}

BOOL CDlg1222::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    // Nothing here is typed: the focus goes to OK, not into the first text.
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}
