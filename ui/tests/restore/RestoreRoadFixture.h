// The restore road in the wizard host on a backup the engine made of a scratch folder: the backup,
// its opening on the information page through the file dialog, its files ticked on the folders
// page with a place to go, and the restore run through the progress page to its end.
#pragma once

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "engine/VolumeSetHeader.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/mainpages/MainPagesFixture.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreInfo.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"

#include <gtest/gtest.h>

#include <string>

using namespace EngineTest;


namespace {

inline const int kFiles = 4;

class RestoreRoadTest : public MainPagesTest
{
protected:
    RestoreRoadTest()
    {
        CSettings& settings = GetGlobals().m_settings;
        m_nOldLocationType = settings.m_nResLocationType;
        m_strOldLocation = settings.m_strResLocation;
        m_nOldFileType = settings.m_nResFileType;
        GetBackupManager().SetItem(CBackupManger::slotMyFiles, &m_myFiles);
    }
    ~RestoreRoadTest() override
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

    // A one-file backup "Restored.zbm" of the scratch folder "source" (nFiles files of 20000 bytes
    // and more), made by the engine.
    void MakeBackup(int nFiles = kFiles)
    {
        m_scratch.MakeFolder("source");
        for (int i = 0; i < nFiles; i++)
            ASSERT_TRUE(m_scratch.WriteBytes(SourceName(i), MakeBytes(20000 + 3000 * (i % 8), i, i % 2 == 0)));
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Restored";
        job.m_strDescription = "A job to restore";
        job.m_strFolder = m_scratch.Path().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_strBackupFileName = "Restored.zbm";
        job.BuildBackupFileName();
        CBackupManger& manager = GetBackupManager();
        manager.ClearData();
        StartReport(manager);
        MyFilesTree tree;
        m_myFiles.SetTreeWnd(tree.GetHwnd());
        manager.SetItemsTree(&tree.Tree());
        ASSERT_NE(nullptr, tree.AddFolder(m_scratch.PathOf("source").c_str(), 2));
        // What the backup progress page has done before the worker starts.
        CString strDataFile;
        ASSERT_EQ(0, m_myFiles.Backup(strDataFile));
        ASSERT_EQ(1, manager.WriteProjectHeaderFiles());
        JobRun run = RunBackup(manager);
        manager.SetItemsTree(nullptr);
        m_myFiles.SetTreeWnd(nullptr);
        ASSERT_EQ(10u, run.nFinalStatus);
        m_strBackup = (LPCSTR)job.GetBackupFilePath();
        manager.ClearData();
        manager.CloseArchive();
        job.ResetSelection();
        job.ResetToDefaults();
    }
    static std::string SourceName(int i) { return "source\\file" + std::to_string(i) + ".bin"; }

    HWND Page(UINT nTemplate) const { return m_pHost->PageWnd(nTemplate); }
    template <class T>
    T* PageOf(UINT nTemplate) const
    {
        return m_pHost->Page<T>(nTemplate);
    }

    // The information page opens the file through its file dialog.
    void OpenOnInfoPage(const std::string& path)
    {
        PromptScript script;
        script.ExpectOpenFile({path.c_str()});
        ClickButton(Page(IDD_PAGE_RESTORE_INFO), IDC_RINFO_OPEN);
        EXPECT_EQ(0u, script.Remaining());
    }
    // From the information page with the backup open to the folders page, everything ticked.
    void TickEverythingOnFoldersPage()
    {
        ASSERT_TRUE(m_pHost->ClickNext());
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
        ClickButton(Page(IDD_PAGE_RESTORE_ITEMS), IDC_RITEMS_TO_FOLDERS);
        ASSERT_TRUE(PumpUntil([this] { return m_pHost->Current() == IDD_PAGE_RESTORE_FOLDERS; }));
        CFolderTree* pTree = PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetTree();
        ASSERT_NE(nullptr, pTree);
        HTREEITEM hRoot = pTree->GetRootItem();
        ASSERT_NE(nullptr, hRoot);
        // The person ticks the top folder with the space bar.
        pTree->SelectItem(hRoot);
        PressKey(pTree->m_hWnd, VK_SPACE);
        PumpPending();
        EXPECT_TRUE(pTree->IsItemChecked(hRoot));
    }
    void ChooseLocation(int nMode, const std::string& folder)
    {
        HWND hPage = Page(IDD_PAGE_RESTORE_FOLDERS);
        ::SendDlgItemMessageA(hPage, IDC_RFOLD_MODE, CB_SETCURSEL, (WPARAM)nMode, 0);
        SendCommand(hPage, IDC_RFOLD_MODE, CBN_SELCHANGE);
        SetControlText(hPage, IDC_RFOLD_FOLDER, folder.c_str());
    }
    // Next from the folders page, the options answered, the restore followed to its end.
    BOOL RunRestore()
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
    // Where mode 1 puts a stored file: below the folder, its path without the drive.
    std::string BelowFolder(const std::string& folder, const std::string& relative) const
    {
        return folder + "\\" + m_scratch.PathOf(relative).substr(3);
    }

    TempFolder m_scratch;
    CMyFilesItem m_myFiles;
    std::string m_strBackup;
    int m_nOldLocationType;
    CString m_strOldLocation;
    int m_nOldFileType;
};

}  // namespace
