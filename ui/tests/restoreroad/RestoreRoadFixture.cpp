/*
 * Drives backups and restores for the tests, through the engine directly and through the wizard's
 * own controls. MakeBackup runs the engine on a scratch folder and returns a path, which
 * OpenOnInfoPage then feeds to the file dialog. From there GoBy, PressSpaceOn and ChooseLocation
 * work the pages, and RunRestore starts the restore and waits for its end. The backup manager, the
 * current job and the settings are reached through global accessors and outlast a test, so the
 * constructor saves what the destructor puts back.
 */
#include "ui/tests/restoreroad/RestoreRoadFixture.h"

#include "controls/FolderTree.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreProgress.h"

using namespace EngineTest;

RestoreRoadFixture::RestoreRoadFixture()
{
    CSettings& settings = GetGlobals().m_settings;
    m_nOldLocationType = settings.m_nResLocationType;
    m_strOldLocation = settings.m_strResLocation;
    m_nOldFileType = settings.m_nResFileType;
    GetBackupManager().SetItem(CBackupManger::slotMyFiles, &m_myFiles);
}

// The worker is stopped and waited for before the host and the item it may be using go away. The
// manager's slot is emptied because m_myFiles is a member and dies with the fixture.
RestoreRoadFixture::~RestoreRoadFixture()
{
    CBackupManger& manager = GetBackupManager();
    if (manager.IsWorkerRunning())
        manager.StopJob();
    WaitForWorkerEnd(manager);
    m_pHost.reset();
    m_myFiles.SetTreeWnd(nullptr);
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    manager.ClearData();
    manager.CloseArchive();
    GetCurrentJob().CleanupBackupTempDir();
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nResLocationType = m_nOldLocationType;
    settings.m_strResLocation = m_strOldLocation;
    settings.m_nResFileType = m_nOldFileType;
}

void RestoreRoadFixture::WriteSource(const std::string& relative, const std::string& bytes)
{
    // Makes each parent in turn: "source\one\a.txt" gives "source", then "source\one". The part
    // after the last backslash is the file and gets no folder.
    for (size_t n = relative.find('\\'); n != std::string::npos; n = relative.find('\\', n + 1))
        m_scratch.MakeFolder(relative.substr(0, n));
    ASSERT_TRUE(m_scratch.WriteBytes(relative, bytes)) << relative;
}

std::string RestoreRoadFixture::MakeBackup(const BackupForm& form, const std::string& source)
{
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = form.pszName;
    // Without a description the name supplies one: "First" gives "The backup First".
    job.m_strDescription = form.pszDescription ? CString(form.pszDescription) : CString("The backup ") + form.pszName;
    job.m_strFolder = m_scratch.Path().c_str();
    job.m_nStorage = form.nStorage;
    job.m_nProtection = form.nProtection;
    job.SetPassword(form.pszPassword);
    job.m_strBackupFileName = CString(form.pszName) + ".zbm";
    job.BuildBackupFileName();
    CBackupManger& manager = GetBackupManager();
    manager.ClearData();
    StartReport(manager);
    MyFilesTree tree;
    m_myFiles.SetTreeWnd(tree.GetHwnd());
    manager.SetItemsTree(&tree.Tree());
    EXPECT_NE(nullptr, tree.AddFolder(m_scratch.PathOf(source).c_str(), 2));
    // What the backup progress page has done before the worker starts.
    CString strDataFile;
    EXPECT_EQ(0, m_myFiles.Backup(strDataFile));
    EXPECT_EQ(1, manager.WriteProjectHeaderFiles());
    JobRun run = RunBackup(manager);
    // The tree is local to this method, so the manager and m_myFiles must let go of it before the
    // return.
    manager.SetItemsTree(nullptr);
    m_myFiles.SetTreeWnd(nullptr);
    EXPECT_EQ(10u, run.nFinalStatus) << form.pszName;
    // The path is read from the job, so it has to be taken before the job is reset below. A volume
    // set is named by the main.zbm in its folder.
    std::string path = form.nStorage == CProjectData::storageOneFile
                           ? std::string(job.GetBackupFilePath())
                           : std::string(GetVolumeSetFolder(job)) + "\\main.zbm";
    manager.ClearData();
    manager.CloseArchive();
    job.ResetSelection();
    job.ResetToDefaults();
    return path;
}

BOOL RestoreRoadFixture::IsNextEnabled() const
{
    return ::IsWindowEnabled(::GetDlgItem(m_pHost->Pages().m_hWnd, IDC_PAGES_NEXT));
}

void RestoreRoadFixture::OpenOnInfoPage(const std::string& path)
{
    PromptScript script;
    script.ExpectOpenFile({path.c_str()});
    ClickButton(Page(IDD_PAGE_RESTORE_INFO), IDC_RINFO_OPEN);
    EXPECT_EQ(0u, script.Remaining());
}

void RestoreRoadFixture::GoBy(UINT nFrom, UINT nButton, UINT nTo)
{
    ASSERT_EQ(nFrom, m_pHost->Current());
    ClickButton(Page(nFrom), (int)nButton);
    // A failed ASSERT leaves only this method; the calling test goes on unless it checks for it.
    ASSERT_TRUE(PumpUntil([this, nTo] { return m_pHost->Current() == nTo; })) << nFrom << " -> " << nTo;
}

CFolderTree& RestoreRoadFixture::FoldersTree() const
{
    CFolderTree* pTree = PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetTree();
    EXPECT_NE(nullptr, pTree);
    return *pTree;
}

HTREEITEM RestoreRoadFixture::FindFolder(LPCSTR pszLabel) const
{
    return FindTreeItem(FoldersTree().m_hWnd, nullptr, pszLabel, true);
}

void RestoreRoadFixture::PressSpaceOn(CFolderTree& tree, HTREEITEM hItem)
{
    ASSERT_NE(nullptr, hItem);
    tree.SelectItem(hItem);
    PressKey(tree.m_hWnd, VK_SPACE);
    PumpPending();
}

void RestoreRoadFixture::ChooseLocation(int nMode, const std::string& folder)
{
    HWND hPage = Page(IDD_PAGE_RESTORE_FOLDERS);
    ::SendDlgItemMessageA(hPage, IDC_RFOLD_MODE, CB_SETCURSEL, (WPARAM)nMode, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the page is told of the new choice by
    // hand.
    SendCommand(hPage, IDC_RFOLD_MODE, CBN_SELCHANGE);
    SetControlText(hPage, IDC_RFOLD_FOLDER, folder.c_str());
}

// TRUE means only that some result was reached in time; callers check for resultDone themselves.
// The script lives until the return, so it also covers the pumping.
BOOL RestoreRoadFixture::RunRestore()
{
    PromptScript script;
    script.ExpectDialog("RestoreOptions", IDOK);
    if (!m_pHost->ClickNext())
        return FALSE;
    CPage_RestoreProgress* pPage = PageOf<CPage_RestoreProgress>(IDD_PAGE_RESTORE_PROGRESS);
    BOOL bEnded = PumpUntil([pPage] { return pPage->GetResult() != CPage_RestoreProgress::resultNone; }, 30000);
    WaitForWorkerEnd(GetBackupManager());
    PumpPending();
    return bEnded;
}
