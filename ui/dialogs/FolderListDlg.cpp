/*
 * Edits the folder records of the current job in place. The job's map owns the records, and each
 * list row carries a pointer to one as its item data, so rows and map have to change together. A
 * selection goes through ShowRecord, which fills the controls, and EnableControls, which switches
 * them; the edit handlers write straight back into the selected record. Imports from a file or a
 * saved job meet in ReplaceFolders, which swaps the whole map and refills the list.
 */
#include "ui/dialogs/FolderListDlg.h"

#include "controls/ShellFolderTree.h"
#include "engine/CurrentJob.h"
#include "engine/FolderListFile.h"
#include "engine/JobFolders.h"
#include "engine/WildCardFolder.h"
#include "foundation/OwnedMapValues.h"
#include "foundation/RunLog.h"
#include "mfc/Exception.h"
#include "mfc/FileDialog.h"
#include "mfc/Menu.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/FolderBrowseDlg.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/PreferencesDlg.h"


namespace {

// The controls of the selected folder, and those that need one.
const int kRecordControls[] = {IDC_FOLDERS_SUBFOLDERS, IDC_FOLDERS_INCLUDE, IDC_FOLDERS_EXCLUDE,
                               IDC_FOLDERS_CHOICE_INCLUDE, IDC_FOLDERS_CHOICE_EXCLUDE, IDC_FOLDERS_REMOVE,
                               IDC_FOLDERS_EXPORT};
// Position of the saved jobs' submenu in the import menu.
const int kJobsSubmenu = 2;

// Returns the job's own map, not a copy: whatever is done through it has changed the job already,
// without waiting for OK.
CMapStringToOb& JobFolders()
{
    return GetCurrentJob().m_mapWildCardFolders;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFolderListDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_FOLDERS_LIST, OnSelectionChanged)
    ON_EN_CHANGE(IDC_FOLDERS_INCLUDE, OnIncludeChanged)
    ON_EN_CHANGE(IDC_FOLDERS_EXCLUDE, OnExcludeChanged)
    ON_BN_CLICKED(IDC_FOLDERS_SUBFOLDERS, OnSubfoldersClicked)
    ON_BN_CLICKED(IDC_FOLDERS_CHOICE_INCLUDE, OnChoiceClicked)
    ON_BN_CLICKED(IDC_FOLDERS_CHOICE_EXCLUDE, OnChoiceClicked)
    ON_BN_CLICKED(IDC_FOLDERS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FOLDERS_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_FOLDERS_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_FOLDERS_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_FOLDERS_IMPORT, OnImportMenu)
    ON_COMMAND(ID_FOLDER_IMPORT_FILE, OnImportFile)
    ON_COMMAND_RANGE(ID_FOLDER_IMPORT_JOB_FIRST, ID_FOLDER_IMPORT_JOB_LAST, OnImportJob)
    ON_BN_CLICKED(IDC_FOLDERS_HELP, OnHelp)
    ON_BN_CLICKED(IDC_FOLDERS_EXCLUSIONS, OnExclusions)
END_MESSAGE_MAP()

CFolderListDlg::CFolderListDlg(CWnd* pParent) : CDialog(IDD_FOLDER_LIST, pParent), m_bShowing(FALSE)
{
}

// The handler keeps its own copy of afterOK, because the tree calls it long after AttachTo has
// returned. An empty afterOK is allowed and is tested before the call.
void CFolderListDlg::AttachTo(CShellFolderTree& tree, std::function<void()> afterOK)
{
    tree.SetFolderListHandler([afterOK](LPCSTR pszPath) {
        CFolderListDlg dialog;
        dialog.m_strOffered = pszPath;
        if (dialog.DoModal() == IDOK && afterOK)
            afterOK();
    });
}

BOOL CFolderListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list must be attached before FillList, which works through m_list.
    m_list.SubclassDlgItem(IDC_FOLDERS_LIST, this);
    m_buttons.Attach(this, {IDC_FOLDERS_ADD, IDC_FOLDERS_REMOVE, IDC_FOLDERS_CLEAR, IDC_FOLDERS_IMPORT, IDC_FOLDERS_EXPORT,
                            IDC_FOLDERS_HELP, IDC_FOLDERS_EXCLUSIONS, IDOK, IDCANCEL});
    FillList();
    CObject* pExisting = nullptr;
    // Looked up first because AddFolder sets the map entry without a check; for a folder already
    // there, the old record's pointer would be overwritten.
    if (!m_strToAdd.IsEmpty() && !JobFolders().Lookup(m_strToAdd, pExisting))
        AddFolder(m_strToAdd);
    EnableControls();
    return TRUE;
}

// The record belongs to the job's map. The pointer is good only until the entry is removed or the
// map is replaced, so it is fetched anew in each handler.
CWildCardFolder* CFolderListDlg::SelectedRecord() const
{
    int nSelected = m_list.GetCurSel();
    return nSelected >= 0 ? reinterpret_cast<CWildCardFolder*>(m_list.GetItemData(nSelected)) : nullptr;
}

void CFolderListDlg::FillList()
{
    m_list.ResetContent();
    POSITION pos = JobFolders().GetStartPosition();
    while (pos != nullptr) {
        CString strFolder;
        CObject* pRecord = nullptr;
        JobFolders().GetNextAssoc(pos, strFolder, pRecord);
        // InsertString at 0 does no sorting and reverses the order of the map: entries met as A,
        // B, C are listed as C, B, A.
        int nRow = m_list.InsertString(0, strFolder);
        m_list.SetItemData(nRow, (DWORD_PTR)pRecord);
    }
    if (m_list.GetCount() > 0) {
        m_list.SetCurSel(0);
        m_list.SetTopIndex(0);
    }
    // With an empty map nothing is selected, and the null record makes ShowRecord display the
    // defaults.
    ShowRecord(SelectedRecord());
}

// The caller must have made sure that the folder is not in the map yet. The map takes over the new
// record. Selecting the row from code sends no LBN_SELCHANGE, so the record is shown here, while
// EnableControls is left to the caller.
void CFolderListDlg::AddFolder(const CString& strFolder)
{
    CWildCardFolder* pRecord = new CWildCardFolder;
    JobFolders().SetAt(strFolder, pRecord);
    int nRow = m_list.AddString(strFolder);
    m_list.SetItemData(nRow, (DWORD_PTR)pRecord);
    m_list.SetCurSel(nRow);
    ShowRecord(pRecord);
}

void CFolderListDlg::ShowRecord(const CWildCardFolder* pRecord)
{
    // A fresh record supplies the values shown when no folder is selected; it lives only for this
    // call and never enters the map.
    CWildCardFolder defaults;
    if (pRecord == nullptr)
        pRecord = &defaults;
    // SetDlgItemText raises EN_CHANGE just as typing does. The flag makes OnIncludeChanged and
    // OnExcludeChanged ignore it, so filling the boxes cannot write into the selected record.
    m_bShowing = TRUE;
    CheckDlgButton(IDC_FOLDERS_SUBFOLDERS, pRecord->m_bChecked ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_FOLDERS_INCLUDE, pRecord->m_strFilter);
    SetDlgItemText(IDC_FOLDERS_EXCLUDE, pRecord->m_strFilter2);
    CheckDlgButton(IDC_FOLDERS_CHOICE_INCLUDE, pRecord->m_nFilterMode == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_FOLDERS_CHOICE_EXCLUDE, pRecord->m_nFilterMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_bShowing = FALSE;
}

void CFolderListDlg::EnableControls()
{
    const CWildCardFolder* pRecord = SelectedRecord();
    // First everything follows the selection, then the two pattern boxes are narrowed to the one
    // in use: mode 0 leaves the include box enabled, mode 1 the exclude box. The pattern in the
    // disabled box stays in the record.
    for (int nID : kRecordControls)
        GetDlgItem(nID)->EnableWindow(pRecord != nullptr);
    if (pRecord == nullptr)
        return;
    GetDlgItem(IDC_FOLDERS_EXCLUDE)->EnableWindow(pRecord->m_nFilterMode == 1);
    GetDlgItem(IDC_FOLDERS_INCLUDE)->EnableWindow(pRecord->m_nFilterMode == 0);
}

void CFolderListDlg::OnSelectionChanged()
{
    ShowRecord(SelectedRecord());
    EnableControls();
}

void CFolderListDlg::OnIncludeChanged()
{
    CWildCardFolder* pRecord = SelectedRecord();
    if (!m_bShowing && pRecord != nullptr)
        GetDlgItemText(IDC_FOLDERS_INCLUDE, pRecord->m_strFilter);
}

void CFolderListDlg::OnExcludeChanged()
{
    CWildCardFolder* pRecord = SelectedRecord();
    if (!m_bShowing && pRecord != nullptr)
        GetDlgItemText(IDC_FOLDERS_EXCLUDE, pRecord->m_strFilter2);
}

void CFolderListDlg::OnSubfoldersClicked()
{
    CWildCardFolder* pRecord = SelectedRecord();
    if (pRecord != nullptr)
        pRecord->m_bChecked = IsDlgButtonChecked(IDC_FOLDERS_SUBFOLDERS) == BST_CHECKED;
}

// Serves both radio buttons and reads only the exclude one: checked gives mode 1, otherwise 0.
// EnableControls then moves the input to the matching box.
void CFolderListDlg::OnChoiceClicked()
{
    CWildCardFolder* pRecord = SelectedRecord();
    if (pRecord != nullptr)
        pRecord->m_nFilterMode = IsDlgButtonChecked(IDC_FOLDERS_CHOICE_EXCLUDE) == BST_CHECKED ? 1 : 0;
    EnableControls();
}

void CFolderListDlg::OnAdd()
{
    CFolderBrowseDlg choice(m_strOffered, this);
    if (choice.DoModal() != IDOK)
        return;
    CString strFolder = choice.GetChosenFolder();
    CObject* pExisting = nullptr;
    if (JobFolders().Lookup(strFolder, pExisting)) {
        ShowMessage(IDS_FOLDER_DUPLICATE, nullptr, MB_ICONEXCLAMATION);
        return;
    }
    AddFolder(strFolder);
    EnableControls();
}

void CFolderListDlg::OnRemove()
{
    int nSelected = m_list.GetCurSel();
    if (nSelected < 0)
        return;
    CString strFolder;
    m_list.GetText(nSelected, strFolder);
    // Text and record are fetched while the row still exists. The record is deleted last, when
    // neither the map nor the list points to it any more; RemoveKey itself does not delete the
    // object.
    CWildCardFolder* pRecord = SelectedRecord();
    JobFolders().RemoveKey(strFolder);
    m_list.DeleteString((UINT)nSelected);
    delete pRecord;
    ShowRecord(nullptr);
    EnableControls();
}

// The rows hold pointers to the records just deleted, so the list is emptied in the same step. The
// controls still show the old record until the caller refreshes them.
void CFolderListDlg::DeleteAllRecords()
{
    DeleteMapValues(JobFolders());
    m_list.ResetContent();
}

void CFolderListDlg::OnClear()
{
    DeleteAllRecords();
    ShowRecord(nullptr);
    EnableControls();
}

BOOL CFolderListDlg::AskFileName(BOOL bSave, CString& strPath)
{
    CString strDescription;
    strDescription.LoadString(IDS_FOLDER_LIST_FILTER);
    CString strFilter;
    strFilter.Format("%s(*.zex)|*.zex||", (LPCSTR)strDescription);
    // The first argument is TRUE for an open dialog and FALSE for a save dialog, hence the
    // negation.
    CFileDialog dialog(!bSave, "zex", "", OFN_EXPLORER | OFN_OVERWRITEPROMPT, strFilter, m_hWnd);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    strPath = dialog.GetPathName();
    return TRUE;
}

void CFolderListDlg::ShowMessage(UINT nFormatID, LPCSTR pszName, UINT nIcon)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    CString strMessage;
    // Without a name the text is used as it stands and not as a format, so a percent sign in it
    // would do no harm.
    if (pszName != nullptr)
        strMessage.Format(strFormat, pszName);
    else
        strMessage = strFormat;
    CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | nIcon, m_hWnd);
}

void CFolderListDlg::OnExport()
{
    CString strPath;
    if (!AskFileName(TRUE, strPath))
        return;
    if (!CFolderListFile::Save(strPath, JobFolders()))
        ShowMessage(IDS_FOLDER_LIST_NOT_SAVED, strPath, MB_ICONERROR);
}

void CFolderListDlg::ReplaceFolders(CFolderListFile& loaded, BOOL bEvenWhenEmpty)
{
    // An empty folder list file leaves the job alone, while a saved job without folders may empty
    // it: OnImportFile passes FALSE, OnImportJob TRUE.
    if (loaded.GetCount() == 0 && !bEvenWhenEmpty)
        return;
    // The question is asked only when there are folders to lose, and before anything is deleted,
    // so No leaves map and list unchanged.
    if (!JobFolders().IsEmpty()) {
        CString strQuestion;
        strQuestion.LoadString(IDS_FOLDER_LIST_REPLACE);
        if (CPromptLayer::MessageBox(strQuestion, nullptr, MB_YESNO | MB_ICONQUESTION, m_hWnd) != IDYES)
            return;
    }
    // The old records go before MoveTo brings in the new ones, and FillList comes last, since the
    // rows must point to records now in the map.
    DeleteAllRecords();
    loaded.MoveTo(JobFolders());
    FillList();
    EnableControls();
}

void CFolderListDlg::OnImportFile()
{
    CString strPath;
    if (!AskFileName(FALSE, strPath))
        return;
    CFolderListFile loaded;
    switch (loaded.Load(strPath)) {
    case CFolderListFile::loaded:
        ReplaceFolders(loaded, FALSE);
        break;
    case CFolderListFile::notOpened:
        ShowMessage(IDS_FOLDER_LIST_NOT_OPENED, strPath, MB_ICONERROR);
        break;
    case CFolderListFile::damaged:
        ShowMessage(IDS_FOLDER_LIST_DAMAGED, strPath, MB_ICONERROR);
        break;
    }
}

void CFolderListDlg::OnImportMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_FOLDER_IMPORT_MENU))
        return;
    HMENU hPopup = ::GetSubMenu(menu, 0);
    HMENU hJobs = ::GetSubMenu(hPopup, kJobsSubmenu);
    ListJobNames(m_arrJobs);
    int nJobs = (int)m_arrJobs.GetSize();
    // One command ID is needed for each job, and both ends of the range count: IDs 100 to 109
    // would hold 109 - 100 + 1 = 10 jobs. Further jobs are not listed.
    if (nJobs > ID_FOLDER_IMPORT_JOB_LAST - ID_FOLDER_IMPORT_JOB_FIRST + 1)
        nJobs = ID_FOLDER_IMPORT_JOB_LAST - ID_FOLDER_IMPORT_JOB_FIRST + 1;
    // The submenu's own entries are removed only when there are jobs to take their place;
    // otherwise it appears as the resource defines it.
    if (nJobs > 0) {
        while (::GetMenuItemCount(hJobs) > 0)
            ::DeleteMenu(hJobs, 0, MF_BYPOSITION);
        // The ID carries the index in m_arrJobs: the third job gets the first ID plus 2, and
        // OnImportJob subtracts the first ID again. The names are kept in a member because the
        // command is handled after this method has returned.
        for (int i = 0; i < nJobs; i++)
            ::AppendMenuA(hJobs, MF_STRING, ID_FOLDER_IMPORT_JOB_FIRST + i, m_arrJobs[i]);
    }
    CRect rcButton;
    GetDlgItem(IDC_FOLDERS_IMPORT)->GetWindowRect(rcButton);
    ::TrackPopupMenu(hPopup, TPM_RIGHTBUTTON, rcButton.left, rcButton.top, 0, m_hWnd, nullptr);
}

void CFolderListDlg::OnImportJob(UINT nID)
{
    int nJob = (int)(nID - ID_FOLDER_IMPORT_JOB_FIRST);
    if (nJob < 0 || nJob >= m_arrJobs.GetSize())
        return;
    CString strJob = m_arrJobs[nJob];
    CProjectData job;
    BOOL bLoaded = FALSE;
    try {
        // An exception and a FALSE result are treated alike: bLoaded stays FALSE, and the failure
        // is logged and shown below with the job's folders untouched.
        bLoaded = job.Load(GetAppDataProductFolder(strJob));
    } catch (CException* e) {
        e->Delete();
    }
    if (!bLoaded) {
        LogPrintf("The folders of the job %s could not be read", (LPCSTR)strJob);
        ShowMessage(IDS_FOLDER_LIST_NOT_OPENED, strJob, MB_ICONERROR);
        return;
    }
    // The saved job is a local object, so its folders are copied to a folder list that
    // ReplaceFolders can move into the current job.
    CFolderListFile folders;
    folders.CopyFrom(job.m_mapWildCardFolders);
    ReplaceFolders(folders, TRUE);
}

void CFolderListDlg::OnHelp()
{
    ShowHelpTopic("personalfolders.html", ::GetDesktopWindow());
}

void CFolderListDlg::OnExclusions()
{
    CPreferencesDlg preferences(this);
    preferences.m_nStartPage = CPreferencesDlg::pageExclusions;
    preferences.DoModal();
}
