/*
 * Asks for a replacement folder and keeps OK in step with the folder field. Typing, browsing and
 * the start of the dialog all lead to OnFolderChanged, which reads the control itself and so needs
 * no data exchange first.
 */
#include "ui/dialogs/Dlg176.h"

#include "foundation/ShellUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CDlg176, CSmallDialog)
    ON_BN_CLICKED(IDC_NEW_LOCATION_BROWSE, OnBrowse)
    ON_EN_CHANGE(IDC_NEW_LOCATION_FOLDER, OnFolderChanged)
END_MESSAGE_MAP()

CDlg176::CDlg176(CWnd* pParentWnd) : CSmallDialog(IDD_NEW_LOCATION, pParentWnd)
{
}

void CDlg176::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_LOCATION_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_NEW_LOCATION_STORED, m_strLocation);
    DDX_Text(pDX, IDC_NEW_LOCATION_DRIVE, m_strDrive);
}

BOOL CDlg176::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    OnFolderChanged();
    return TRUE;
}

void CDlg176::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    if (strFolder.IsEmpty())
        return;
    SetDlgItemText(IDC_NEW_LOCATION_FOLDER, strFolder);
    OnFolderChanged();
}

void CDlg176::OnFolderChanged()
{
    CString strFolder;
    GetDlgItemText(IDC_NEW_LOCATION_FOLDER, strFolder);
    // Blanks alone count as no folder; the trimmed copy serves this test only.
    strFolder.Trim();
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(!strFolder.IsEmpty());
}
