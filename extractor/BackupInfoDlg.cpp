#include "extractor/BackupInfoDlg.h"

#include "classlib/IniFile.h"
#include "engine/CurrentJob.h"
#include "foundation/PathParts.h"
#include "resources/ResourceIds.h"

CBackupInfoDlg::CBackupInfoDlg(CWnd* pParentWnd) : CDialog(IDD_VAULTREX_BACKUP_INFO, pParentWnd) {}

BOOL CBackupInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString strFolder = m_strFolder.IsEmpty() ? GetCurrentJob().GetBackupTempDir() : m_strFolder;
    AddSeparator(strFolder);
    CIniFile header;
    header.SetPath(strFolder + "maindata.ini");
    // A header that cannot be read leaves the fields empty.
    header.ReadFile();
    const struct
    {
        int nID;
        const char* pszName;
    } fields[] = {{IDC_VAULTREX_INFO_NAME, "ProjectName"},
                  {IDC_VAULTREX_INFO_DATE, "ProjectDate"},
                  {IDC_VAULTREX_INFO_TIME, "ProjectTime"},
                  {IDC_VAULTREX_INFO_DESCRIPTION, "ProjectDescription"}};
    for (const auto& field : fields)
        SetDlgItemText(field.nID, header.GetValue("Main", field.pszName));
    // The fields are to be read, not edited: OK has the focus.
    GetDlgItem(IDOK)->SetFocus();
    return FALSE;
}
