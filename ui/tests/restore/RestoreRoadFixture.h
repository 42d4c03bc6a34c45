// The restore road in the wizard host on a backup the engine made of a scratch folder: the backup,
// its opening on the information page through the file dialog, its files ticked on the folders
// page with a place to go, and the restore run through the progress page to its end.
#pragma once

#include "controls/FolderTree.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "engine/VolumeSetHeader.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/restoreroad/RestoreRoadFixture.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreInfo.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"

#include <gtest/gtest.h>

#include <string>

using namespace EngineTest;


namespace {

inline const int kFiles = 4;

class RestoreRoadTest : public RestoreRoadFixture
{
protected:
    // A one-file backup "Restored.zbm" of the scratch folder "source" (nFiles files of 20000 bytes
    // and more), made by the engine.
    void MakeBackup(int nFiles = kFiles)
    {
        for (int i = 0; i < nFiles; i++)
            ASSERT_NO_FATAL_FAILURE(WriteSource(SourceName(i), MakeBytes(20000 + 3000 * (i % 8), i, i % 2 == 0)));
        BackupForm form;
        form.pszDescription = "A job to restore";
        m_strBackup = RestoreRoadFixture::MakeBackup(form, "source");
    }
    static std::string SourceName(int i) { return "source\\file" + std::to_string(i) + ".bin"; }

    // From the information page with the backup open to the folders page, everything ticked.
    void TickEverythingOnFoldersPage()
    {
        ASSERT_TRUE(m_pHost->ClickNext());
        ASSERT_NO_FATAL_FAILURE(GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS));
        ASSERT_NE(nullptr, PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetTree());
        CFolderTree& tree = FoldersTree();
        // The top item is the backup's, locked: the person ticks the drive below it with the
        // space bar.
        HTREEITEM hDrive = tree.GetChildItem(tree.GetRootItem());
        ASSERT_NE(nullptr, hDrive);
        PressSpaceOn(tree, hDrive);
        EXPECT_TRUE(tree.IsItemChecked(hDrive));
    }
    // Where mode 1 puts a stored file: below the folder, its path without the drive.
    std::string BelowFolder(const std::string& folder, const std::string& relative) const
    {
        return folder + "\\" + m_scratch.PathOf(relative).substr(3);
    }

    std::string m_strBackup;
};

}  // namespace
