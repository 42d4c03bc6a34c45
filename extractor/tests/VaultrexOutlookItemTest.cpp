// The restore program's form of the Outlook item on the traces a mail client leaves: the keys it
// finds by Office version, the "Outlook" profile alone, where restored stores go by their name,
// and the repair of the "Outlook" profile's store entry by version and in either order of the
// store and the profile's accounts.
#include "extractor/VaultrexOutlookItem.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "items/RegFileRestore.h"
#include "items/tests/OutlookTraces.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace ItemsTest;

namespace {

// The item with the folder choice of a record in reach.
class ExposedOutlookItem : public CVaultrexOutlookItem
{
public:
    using CVaultrexOutlookItem::GetRestoreFolder;
};

class VaultrexOutlookItemTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCurrentJob().ResetToDefaults(); }
    void TearDown() override
    {
        COutlookItem::SetPstRestoreFolder("");
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
    }
};

TEST_F(VaultrexOutlookItemTest, KeysUpToOfficeTenAndTheOutlookProfileAlone)
{
    struct Case
    {
        const char* version;
        const char* profile;
        bool bOptions;   // Outlook's options and categories keys are found
    };
    const Case cases[] = {
        {"9.0", "Outlook", true},
        {"10.0", "Outlook", true},
        {"11.0", "Outlook", false},
        {"12.0", "Outlook", false},
        {"10.0", "Work", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.profile);
        OutlookTraces traces({c.version});
        traces.AddStore(c.profile, "0a", OutlookTraces::LocalFolder() + "\\outlook.pst");
        ExposedOutlookItem item;
        item.SetMode(1);
        // The detection is complete with the folders and the version, with or without the profile.
        ASSERT_EQ(0, item.Reset());
        EXPECT_EQ(c.bOptions, !item.m_strOptionsKey.IsEmpty());
        EXPECT_EQ(c.bOptions, !item.m_strCategoriesKey.IsEmpty());
        EXPECT_FALSE(item.m_strOmiKey.IsEmpty());
        if (std::string(c.profile) == CVaultrexOutlookItem::kProfileName) {
            ASSERT_EQ(1, item.m_arrProfiles.GetSize());
            EXPECT_STREQ("9375CFF0413111d3B88A00104B2A6676", item.m_arrProfiles[0]);
        } else {
            EXPECT_EQ(0, item.m_arrProfiles.GetSize());
        }
    }
}

TEST_F(VaultrexOutlookItemTest, OutlookPstGoesBackToOutlooksFolderOtherStoresToThePstFolder)
{
    OutlookTraces traces({"10.0"});
    ExposedOutlookItem item;
    item.SetMode(1);
    ASSERT_EQ(0, item.Reset());
    std::string pstFolder = std::string(GetSpecialFolder(CSIDL_PERSONAL)) + "\\My Restored Files\\PST";
    struct Case
    {
        const char* stored;   // where the store lay on the machine of the backup
        std::string folder;
    };
    const Case cases[] = {
        {"E:\\Elsewhere\\Outlook.pst", OutlookTraces::LocalFolder()},
        {"C:\\Documents and Settings\\ann\\Local Settings\\Application Data\\Microsoft\\Outlook\\OUTLOOK.PST",
         OutlookTraces::LocalFolder()},
        {"C:\\Documents and Settings\\ann\\Local Settings\\Application Data\\Microsoft\\Outlook\\archive.pst", pstFolder},
        {"E:\\Mail\\outlook.pst.old", pstFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CAddInfo record;
        record.m_nEntryKind = COutlookItem::codeStore;
        record.m_strPath = c.stored;
        EXPECT_STRCASEEQ(c.folder.c_str(), item.GetRestoreFolder(record));
    }
    // The PST folder is made when missing; another one the restore page chose takes its place.
    EXPECT_TRUE(IsExistingFolder(pstFolder.c_str()));
    std::string chosen = OutlookTraces::OutsideFolder() + "\\Chosen";
    COutlookItem::SetPstRestoreFolder(chosen.c_str());
    CAddInfo record;
    record.m_nEntryKind = COutlookItem::codeStore;
    record.m_strPath = "E:\\Mail\\archive.pst";
    EXPECT_STRCASEEQ(chosen.c_str(), item.GetRestoreFolder(record));
    EXPECT_TRUE(IsExistingFolder(chosen.c_str()));
    ::RemoveDirectoryA(chosen.c_str());
}

TEST_F(VaultrexOutlookItemTest, TheOutlookProfilesStoreEntryIsRepairedByVersion)
{
    struct Case
    {
        const char* version;
        const char* profile;
        bool bWide;
        bool bChanged;
    };
    const Case cases[] = {
        {"10.0", "Outlook", false, true},   // "001e6700"
        {"11.0", "Outlook", true, true},    // "001f6700"
        {"12.0", "Outlook", true, false},
        {"11.0", "Work", true, false},      // no "Outlook" profile
    };
    const std::string old = "D:\\Mail\\outlook.pst";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.profile);
        OutlookTraces traces({c.version});
        traces.AddStore(c.profile, "01", old, c.bWide);
        CVaultrexOutlookItem item;
        item.SetMode(1);
        ASSERT_EQ(0, item.Reset());
        std::string restored = OutlookTraces::LocalFolder() + "\\outlook.pst";
        // The name the accounts file gives is not asked: the "Outlook" profile is the one repaired.
        item.FixStorePath("Some Profile", restored.c_str());
        EXPECT_EQ(c.bChanged ? restored : old, OutlookTraces::StorePath(c.profile, "01"));
    }
}

// The store may come back before or after the profile's accounts file "OLAccountsP.reg": the
// repair waits for both, and then points the "Outlook" profile at the restored store.
TEST_F(VaultrexOutlookItemTest, TheRepairWaitsForBothTheStoreAndTheAccountsFile)
{
    TestHost host;
    std::string restored = host.m_folder.PathOf("outlook.pst");
    std::string accounts = host.m_folder.PathOf("OLAccountsP.reg");
    ASSERT_TRUE(WriteWholeFile(restored, "restored store"));
    ASSERT_TRUE(WriteWholeFile(accounts, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\"
                                         "CurrentVersion\\Windows Messaging Subsystem\\Profiles\\Outlook\\"
                                         "9375CFF0413111d3B88A00104B2A6676]\r\n\"Mark\"=\"restored accounts\"\r\n\r\n"));
    for (bool bStoreFirst : {true, false}) {
        SCOPED_TRACE(bStoreFirst ? "the store first" : "the accounts first");
        OutlookTraces traces({"10.0"});
        traces.AddStore("Outlook", "01", "D:\\Mail\\outlook.pst", false);
        CVaultrexOutlookItem item;
        item.SetMode(1);
        ASSERT_EQ(0, item.Reset());
        CBackupManger& manager = GetBackupManager();
        manager.SetItem(CBackupManger::slotOutlook, &item);
        CRegFileRestore& restore = GetRegFileRestore();
        restore.BeginRestore();
        if (bStoreFirst) {
            restore.RestoreRegFile(restored.c_str(), COutlookItem::codeStore, "", "");
            EXPECT_EQ("D:\\Mail\\outlook.pst", OutlookTraces::StorePath("Outlook", "01"));
            restore.RestoreRegFile(accounts.c_str(), COutlookItem::codeProfileAccounts, "", "");
        } else {
            restore.RestoreRegFile(accounts.c_str(), COutlookItem::codeProfileAccounts, "", "");
            EXPECT_EQ("D:\\Mail\\outlook.pst", OutlookTraces::StorePath("Outlook", "01"));
            restore.RestoreRegFile(restored.c_str(), COutlookItem::codeStore, "", "");
        }
        EXPECT_EQ(restored, OutlookTraces::StorePath("Outlook", "01"));
        restore.BeginRestore();
        manager.SetItem(CBackupManger::slotOutlook, nullptr);
    }
}

}  // namespace
