#include "ui/dialogs/JobNameDlg.h"

#include "engine/JobFolders.h"
#include "engine/ProjectData.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

CJobNameDlg::CJobNameDlg(CWnd* pParentWnd) : CDialog(IDD_JOB_NAME, pParentWnd) {}

void CJobNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_JOB_NAME_EDIT, m_strName);
}

BOOL CJobNameDlg::OnInitDialog()
{
    m_strOldName = m_strName;
    BOOL bFocus = CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDOK, IDCANCEL});
    return bFocus;
}

void CJobNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName == m_strOldName) {
        EndDialog(IDOK);
        return;
    }
    // Job names are folders of the program's data folder; a name differing only in case names
    // the same folder and is left to the rename.
    if (!CProjectData::CheckNewName(m_strName))
        return;
    if (m_strName != m_strOldName && m_strName.CompareNoCase(m_strOldName) != 0 && JobFolderExists(m_strName)) {
        CPromptLayer::MessageBox(LoadText(IDS_JOBS_NAME_EXISTS), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        return;
    }
    EndDialog(IDOK);
}
