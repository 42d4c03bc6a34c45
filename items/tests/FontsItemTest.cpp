// The Fonts item on the fonts folder with a font of its own name: the rows, the choice kept in
// fonts.xsel, the backup list and the restore list.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/JobFolders.h"
#include "foundation/AppPaths.h"
#include "items/FontsItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>

using namespace ItemsTest;

namespace {

const char kOwnFont[] = "ZelvoSans.ttf";

std::string Fonts()
{
    return (LPCSTR)GetSpecialFolder(CSIDL_FONTS);
}

// The test fonts are members, so they lie in the real fonts folder before SetUp runs and until
// after TearDown. What else is installed differs from machine to machine, so the tests look for
// their own font by name and never expect a fixed number of installed fonts.
class FontsItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        // The name comes before the first use of the project folder, which belongs to the current
        // job. A fonts.xsel left there by an earlier run is deleted, or it would count as a saved
        // choice.
        GetCurrentJob().m_strName = "Fonts Test Job";
        CreateFolderPath(GetProjectFolderPath(""));
        ::DeleteFileA(GetProjectFolderPath("fonts.xsel"));
    }
    // The choice file goes before its folder, since only an empty folder can be removed, and both
    // go while the job still has the test's name.
    void TearDown() override
    {
        ::DeleteFileA(GetProjectFolderPath("fonts.xsel"));
        ::RemoveDirectoryA(GetProjectFolderPath(""));
        GetCurrentJob().ResetToDefaults();
        GetBackupManager().m_evCancel.Reset();
    }
    static int RowOf(const RecordedRows& rows, const std::string& name)
    {
        for (size_t i = 0; i < rows.m_rows.size(); ++i) {
            if (rows.m_rows[i].strText == name)
                return (int)i;
        }
        return -1;
    }
    static std::vector<std::string> Checked(const RecordedRows& rows)
    {
        std::vector<std::string> names;
        for (const RecordedRows::Row& row : rows.m_rows) {
            // A checked row reads as 2 here, although SetCheck is given 0 to check a row and
            // SetAllChecks is given 1 to uncheck them all.
            if (row.nCheck == 2)
                names.push_back(row.strText);
        }
        return names;
    }

    TestHost m_host;
    ScopedFile m_font{Fonts() + "\\" + kOwnFont, ReadWholeFile(TestFixturePath("personal\\fonts\\ZelvoSans.ttf"))};
    // This file, the next one and the one in the sub-folder must not appear as rows: one is
    // hidden, one is a system file, and the last does not lie directly in the fonts folder.
    ScopedFile m_hidden{Fonts() + "\\hidden.ttf", "hidden", FILE_ATTRIBUTE_HIDDEN};
    ScopedFile m_system{Fonts() + "\\system.ttf", "system", FILE_ATTRIBUTE_SYSTEM};
    ScopedFile m_inFolder{Fonts() + "\\ZelvoSub\\inner.ttf", "in a sub-folder"};
};

TEST_F(FontsItemTest, RowsAndTheChoiceKeptBetweenFills)
{
    CFontsItem item;
    item.SetMode(0);
    item.Reset();
    ASSERT_TRUE(item.HasFontsFolder());
    RecordedRows rows;
    ASSERT_EQ(itemOk, item.FillPage(&rows));
    ASSERT_NE(-1, RowOf(rows, kOwnFont));
    for (const char* pszLeftOut : {"hidden.ttf", "system.ttf", "ZelvoSub", "inner.ttf"})
        EXPECT_EQ(-1, RowOf(rows, pszLeftOut)) << pszLeftOut;
    // Without a saved choice every row is checked.
    EXPECT_EQ(rows.m_rows.size(), Checked(rows).size());
    // Only a lower bound can be given, because the other installed fonts count towards the total
    // as well.
    EXPECT_GE(item.GetTotalSize(), ReadWholeFile(m_font.Path()).size());
    for (const RecordedRows::Row& row : rows.m_rows)
        EXPECT_EQ(21, row.nImage);

    // Three chosen: the next fill checks exactly those.
    ASSERT_GE(rows.m_rows.size(), 3u);
    rows.SetAllChecks(1);
    std::vector<std::string> chosen = {kOwnFont};
    rows.SetCheck(RowOf(rows, kOwnFont), 0);
    // Fills the choice up to three with the first rows that are still unchecked. The test's own
    // font is checked already and skipped, so it cannot get into the list twice.
    for (size_t i = 0; chosen.size() < 3 && i < rows.m_rows.size(); ++i) {
        if (rows.m_rows[i].nCheck != 2) {
            rows.SetCheck((int)i, 0);
            chosen.push_back(rows.m_rows[i].strText);
        }
    }
    // No page is passed: the item goes by the rows given to its last FillPage, so that object has
    // to be alive at this point.
    EXPECT_TRUE(item.SaveSelection());
    // No "fonts.xsel.new" may be left lying beside the saved choice.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(GetProjectFolderPath("fonts.xsel.new")));
    RecordedRows again;
    ASSERT_EQ(itemOk, item.FillPage(&again));
    std::vector<std::string> checked = Checked(again);
    // Both lists are sorted because the chosen names begin with the test's own font, while the
    // checked ones come in row order.
    std::sort(checked.begin(), checked.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, checked);

    // None chosen is a choice too.
    again.SetAllChecks(1);
    // The last fill went into "again", so it is its unchecked rows that are saved here. The empty
    // choice must not be mistaken for a missing one, which would check every row.
    item.SaveCheckState();
    ASSERT_EQ(itemOk, item.FillPage(&again));
    EXPECT_TRUE(Checked(again).empty());

    // A damaged choice counts as none: every row checked.
    WriteWholeFile((LPCSTR)GetProjectFolderPath("fonts.xsel"), "\x05\x00\x00");
    ASSERT_EQ(itemOk, item.FillPage(&again));
    EXPECT_EQ(again.m_rows.size(), Checked(again).size());
}

TEST_F(FontsItemTest, TheCheckedFontsAreStoredAndComeBackUnlessInstalled)
{
    CFontsItem source;
    source.SetMode(0);
    source.Reset();
    RecordedRows rows;
    ASSERT_EQ(itemOk, source.FillPage(&rows));
    rows.SetAllChecks(1);
    // With every other font unchecked, the backup list must hold this one record.
    rows.SetCheck(RowOf(rows, kOwnFont), 0);
    CString strDataFile;
    ASSERT_EQ(itemOk, source.Backup(&strDataFile));
    EXPECT_STREQ("Fonts.zdat", strDataFile);
    ASSERT_EQ(1, source.m_backupList.GetSize());
    EXPECT_STREQ("Fonts\\ZelvoSans.ttf", static_cast<CAddInfo*>(source.m_backupList.GetAt(0))->m_strEntryName);
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));

    CFontsItem item;
    item.SetMode(1);
    item.Reset();
    RecordedRows restoreRows;
    ASSERT_EQ(itemOk, item.FillPage(&restoreRows));
    // In restore mode the rows come from the backup, so there is one row however many fonts are
    // installed.
    ASSERT_EQ(1u, restoreRows.m_rows.size());
    EXPECT_EQ(kOwnFont, restoreRows.m_rows[0].strText);
    EXPECT_EQ(2, restoreRows.m_rows[0].nCheck);
    // Installed here already: left as it is.
    RunLogCapture log;
    // m_font still lies in the fonts folder, so the font counts as installed: nothing is listed
    // for the restore, and the log names the font.
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    EXPECT_EQ(0, item.m_restoreList.GetSize());
    EXPECT_TRUE(log.Contains(kOwnFont));
    // Not installed: back into the fonts folder, byte for byte.
    std::string bytes = ReadWholeFile(m_font.Path());
    ::DeleteFileA(m_font.Path().c_str());
    // The same item builds its list again and must look at the folder as it is now. The bytes were
    // read before the deletion, as there would be nothing to read after it.
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    ASSERT_EQ(1, item.m_restoreList.GetSize());
    EXPECT_EQ(m_font.Path(), (LPCSTR) static_cast<CAddInfo*>(item.m_restoreList.GetAt(0))->m_strTargetPath);
    ASSERT_TRUE(m_host.ExtractRestoreList(item));
    EXPECT_EQ(bytes, ReadWholeFile(m_font.Path()));
}

TEST_F(FontsItemTest, TheStopEventEndsTheCollection)
{
    CFontsItem item;
    item.SetMode(0);
    item.Reset();
    RecordedRows rows;
    // The page is filled before the event is set, so the collection has checked fonts to work on
    // when it is stopped.
    ASSERT_EQ(itemOk, item.FillPage(&rows));
    INT_PTR nBefore = m_host.m_manager.GetCount();
    GetBackupManager().m_evCancel.Set();
    CString strDataFile;
    EXPECT_EQ(itemAbortScan, item.Backup(&strDataFile));
    // An aborted backup gives no data file name and, as the next check shows, adds nothing to the
    // manager.
    EXPECT_TRUE(strDataFile.IsEmpty());
    EXPECT_EQ(nBefore, m_host.m_manager.GetCount());
}

}  // namespace
