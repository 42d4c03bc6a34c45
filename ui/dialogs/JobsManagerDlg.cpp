/*
 * Lists the job folders and acts on the selected job, which is known by the name in its row.
 * Deleting reads the folders again, while renaming edits the row in place; both set
 * m_bJobsChanged, from which OnOK and OnCancel derive the same result. UpdateButtons follows every
 * refill and selection change, so that commands needing a job are enabled only while a row is
 * selected.
 */
#include "ui/dialogs/JobsManagerDlg.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "foundation/AppPaths.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/JobNameDlg.h"
#include "ui/dialogs/PlaceholderList.h"

#include <shlobj.h>

namespace {

const int kJobImage = 3;
// The buttons that need a selected job. Delete-all is not among them, as it depends on the number
// of rows instead.
const UINT kJobButtons[] = {IDC_JOBS_DELETE, IDC_JOBS_RENAME, IDC_JOBS_SHORTCUT, IDC_JOBS_REPORT};

}  // namespace

BEGIN_MESSAGE_MAP(CJobsManagerDlg, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_JOBS_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_JOBS_DELETE_ALL, OnDeleteAll)
    ON_BN_CLICKED(IDC_JOBS_RENAME, OnRename)
    ON_BN_CLICKED(IDC_JOBS_SHORTCUT, OnShortcut)
    ON_BN_CLICKED(IDC_JOBS_REPORT, OnReport)
    ON_BN_CLICKED(IDC_JOBS_HELP, OnHelp)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_JOBS_LIST, OnItemChanged)
END_MESSAGE_MAP()

CJobsManagerDlg::CJobsManagerDlg(CWnd* pParentWnd) : CDialog(IDD_JOBS_MANAGER, pParentWnd), m_bJobsChanged(FALSE) {}

BOOL CJobsManagerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDC_JOBS_RENAME, IDC_JOBS_DELETE, IDC_JOBS_DELETE_ALL, IDC_JOBS_SHORTCUT, IDC_JOBS_REPORT,
                            IDC_JOBS_HELP, IDOK});
    // If the list cannot be made the dialog still opens, but UpdateButtons then leaves only Help
    // and OK enabled.
    if (CreateListOverPlaceholder(m_list, this, IDC_JOBS_LIST_PLACE, kDialogListStyle, IDC_JOBS_LIST)) {
        m_list.SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), LVSIL_SMALL);
        m_list.InsertColumn(LoadText(IDS_TEST_COLUMN_JOB), 200);
    }
    FillList();
    UpdateButtons();
    return TRUE;
}

void CJobsManagerDlg::OnDestroy()
{
    if (m_list.m_hWnd != nullptr)
        m_list.DestroyWindow();
}

void CJobsManagerDlg::OnOK()
{
    EndDialog(m_bJobsChanged ? IDOK : IDCANCEL);
}

void CJobsManagerDlg::OnCancel()
{
    // Deletions and renames are already carried out by now, so cancelling has to report them just
    // as OK does.
    EndDialog(m_bJobsChanged ? IDOK : IDCANCEL);
}

void CJobsManagerDlg::FillList()
{
    // Only the job folders: files and the easy job's folder are no jobs to manage here.
    ListJobNames(m_names);
    if (m_list.m_hWnd == nullptr)
        return;
    m_list.DeleteAllItems();
    for (int i = 0; i < m_names.GetSize(); i++) {
        int nRow = m_list.AddItem(m_names[i], (DWORD_PTR)i);
        SetRowImage(m_list, nRow, kJobImage);
    }
}

void CJobsManagerDlg::UpdateButtons()
{
    // An empty name stands for no selection; SelectedJob also returns it when the list window is
    // missing.
    BOOL bSelected = !SelectedJob().IsEmpty();
    for (UINT nID : kJobButtons)
        GetDlgItem((int)nID)->EnableWindow(bSelected);
    GetDlgItem(IDC_JOBS_DELETE_ALL)->EnableWindow(m_list.m_hWnd != nullptr && m_list.GetItemCount() > 0);
}

CString CJobsManagerDlg::SelectedJob() const
{
    if (m_list.m_hWnd == nullptr)
        return CString();
    int nRow = m_list.GetFirstSelected();
    return nRow >= 0 ? m_list.GetItemText(nRow, 0) : CString();
}

void CJobsManagerDlg::OnItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    if (pView->iItem >= 0 && (pView->uChanged & LVIF_STATE) != 0)
        UpdateButtons();
    *pResult = 0;
}

void CJobsManagerDlg::OnDelete()
{
    CString strJob = SelectedJob();
    if (strJob.IsEmpty())
        return;
    RemoveProjectFolder(strJob);
    m_bJobsChanged = TRUE;
    // The folders are listed again instead of dropping the row, so a job whose folder could not be
    // removed stays visible.
    FillList();
    UpdateButtons();
}

void CJobsManagerDlg::OnDeleteAll()
{
    if (CPromptLayer::MessageBox(LoadText(IDS_JOBS_DELETE_ALL), nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                 m_hWnd) == IDNO)
        return;
    {
        CWaitCursor wait;
        // The rows are left alone during the loop, which keeps the index and the count valid; the
        // refill comes only afterwards.
        for (int i = 0; i < m_list.GetItemCount(); i++)
            RemoveProjectFolder(m_list.GetItemText(i, 0));
    }
    m_bJobsChanged = TRUE;
    FillList();
    UpdateButtons();
}

void CJobsManagerDlg::OnRename()
{
    int nRow = m_list.m_hWnd != nullptr ? m_list.GetFirstSelected() : -1;
    if (nRow < 0)
        return;
    CJobNameDlg dlg(this);
    dlg.m_strName = m_list.GetItemText(nRow, 0);
    CString strOld = dlg.m_strName;
    // The name dialog also ends with IDOK when the name was left as it was, so equality is tested
    // here to avoid renaming a job to itself. The comparison heeds case: "Work" to "work" goes on
    // to the rename.
    if (dlg.DoModal() != IDOK || dlg.m_strName == strOld)
        return;
    // On failure the row keeps the old name and m_bJobsChanged is not set by this attempt.
    if (!RenameProjectFiles(strOld, dlg.m_strName)) {
        CPromptLayer::MessageBox(LoadText(IDS_JOBS_RENAME_FAILED), nullptr, MB_OK | MB_ICONERROR, m_hWnd);
        return;
    }
    m_list.SetItemText(dlg.m_strName, nRow, 0);
    m_names.SetAt(nRow, dlg.m_strName);
    m_bJobsChanged = TRUE;
    UpdateButtons();
}

void CJobsManagerDlg::OnShortcut()
{
    CString strJob = SelectedJob();
    if (strJob.IsEmpty())
        return;
    // A shortcut is a file, so this asks for the desktop's real directory, not the shell's virtual
    // desktop.
    BOOL bMade = CreateJobShortcut(strJob, GetSpecialFolder(CSIDL_DESKTOPDIRECTORY));
    CPromptLayer::MessageBox(LoadText(bMade ? IDS_SHORTCUT_CREATED : IDS_SHORTCUT_FAILED), nullptr,
                             MB_OK | (bMade ? MB_ICONINFORMATION : MB_ICONERROR), m_hWnd);
}

void CJobsManagerDlg::OnReport()
{
    CString strJob = SelectedJob();
    // No selection is passed over silently; the message appears only when the selected job's
    // report could not be opened.
    if (!strJob.IsEmpty() && !OpenJobReport(strJob))
        CPromptLayer::MessageBox(LoadText(IDS_JOBS_NO_REPORT), nullptr, MB_OK | MB_ICONINFORMATION, m_hWnd);
}

void CJobsManagerDlg::OnHelp()
{
    ShowHelpTopic("jobsmanager.html");
}
