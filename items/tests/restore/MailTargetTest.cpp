// The restoring half of the mail items' restore tests, run in a fresh Wine environment of another
// user with only what installing the programs leaves: the archive of the other half is opened for
// restore, each item's restore tree or rows are filled from it, and the restore run puts the files
// into this machine's Eudora folder, an existing identity, a new one and the MSN store folder, and
// hands the registry files to the restore of registry files. The files restored are listed for the
// host, which compares them with the originals. Where the data has nowhere to go is shown on the
// items alone, with a test host serving the backup laid out by stored names.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CategoryRecord.h"
#include "engine/JobControl.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/EudoraItem.h"
#include "items/MsnItem.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "items/RegFileRestore.h"
#include "items/tests/CheckTreeWindow.h"
#include "items/tests/restore/MailLayout.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <shlobj.h>

using namespace ItemsTest;
using namespace MailTest;
using namespace RestoreTest;

namespace {

// The values of the expected tree that the actual one lacks or holds otherwise, one line each.
std::string Missing(const RegTree& expected, const RegTree& actual)
{
    RegTree present;
    for (const auto& key : expected) {
        auto found = actual.find(key.first);
        for (const auto& value : key.second) {
            if (found != actual.end() && found->second.count(value.first) != 0)
                present[key.first][value.first] = found->second.at(value.first);
        }
        if (found != actual.end() && key.second.empty())
            present[key.first];
    }
    return TreeDifferences(expected, present);
}

class RestoreTargetMail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        m_pOldHandler = GetBackupManager().SetRegFileRestoreHandler(&GetRegFileRestore());
        GetBackupManager().BeginRegFileRestore();
        m_host.m_backupFolder = SharePath("mail\\backup");
    }
    void TearDown() override
    {
        GetBackupManager().SetRegFileRestoreHandler(m_pOldHandler);
        GetCurrentJob().ResetToDefaults();
        GetGlobals().m_settings.m_strEudoraStorePath.Empty();
    }

    CRegFileRestoreHandler* m_pOldHandler = nullptr;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
};

// A key moved out of the way while the object lives: deleted at the start, and at the end written
// back as it was read (values of every key below it).
class KeyAside
{
public:
    KeyAside(HKEY hRoot, const std::wstring& strPath) : m_hRoot(hRoot), m_strPath(strPath), m_saved(ReadTree(hRoot, strPath))
    {
        ::RegDeleteTreeW(hRoot, strPath.c_str());
    }
    ~KeyAside()
    {
        ::RegDeleteTreeW(m_hRoot, m_strPath.c_str());
        for (const auto& key : m_saved) {
            std::wstring strKey = key.first.empty() ? m_strPath : m_strPath + L"\\" + key.first;
            HKEY hKey = nullptr;
            if (::RegCreateKeyExW(m_hRoot, strKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) == ERROR_SUCCESS)
                ::RegCloseKey(hKey);
            for (const auto& value : key.second)
                SetValue(m_hRoot, strKey, value.first, value.second.dwType, value.second.bytes);
        }
    }
    KeyAside(const KeyAside&) = delete;
    KeyAside& operator=(const KeyAside&) = delete;

private:
    HKEY m_hRoot;
    std::wstring m_strPath;
    RegTree m_saved;
};

// On a machine without identities the new identity is there for the pages at once.
TEST_F(RestoreTargetMail, ACreatedIdentityIsLoadedOnAMachineWithoutIdentities)
{
    KeyAside identitiesKey(HKEY_CURRENT_USER, L"Identities");
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Identities"));
    COEIdentitiesItem identities;
    EXPECT_FALSE(identities.Reset());
    EXPECT_EQ(-1, identities.GetIdentityCount());
    CString strName, strGuid, strName2, strGuid2;
    EXPECT_EQ(0, identities.CreateIdentity(strName, strGuid));
    EXPECT_TRUE(identities.IsLoaded());
    EXPECT_STREQ("Zelvo Backup Identity", strName);
    EXPECT_EQ(1, identities.CreateIdentity(strName2, strGuid2));
    EXPECT_STREQ("Zelvo Backup Identity(1)", strName2);
    ASSERT_EQ(2, identities.GetIdentityCount());
    EXPECT_STREQ(strGuid2, identities.GetIdentityGuid(1));
    std::string store = (LPCSTR)COEData::FindTargetStoreRoot(strGuid);
    EXPECT_EQ(std::string((LPCSTR)GetSpecialFolder(CSIDL_LOCAL_APPDATA)) + "\\Identities\\" + (LPCSTR)strGuid +
                  "\\Microsoft\\Outlook Express",
              store);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(store.c_str()));
    // Read again from the registry, both are there.
    COEIdentitiesItem again;
    EXPECT_TRUE(again.Reset());
    EXPECT_EQ(2, again.GetIdentityCount());
    DeleteTree((std::string((LPCSTR)GetSpecialFolder(CSIDL_LOCAL_APPDATA)) + "\\Identities").c_str(), TRUE, TRUE);
}

// Where the data cannot go, nothing is restored and the report says why.
TEST_F(RestoreTargetMail, NoEudoraFolderOrNoStoreFolderRestoresNothingAndReports)
{
    CEudoraItem eudora;
    eudora.SetMode(1);
    ASSERT_EQ(itemOk, eudora.PrepareData());
    ASSERT_GT(eudora.GetCount(), 0);
    CheckTreeWindow tree;
    ASSERT_EQ(itemOk, eudora.FillTree(tree.GetHwnd()));
    ASSERT_FALSE(eudora.IsInstalled());
    EXPECT_EQ(itemOk, eudora.BuildRestoreList());
    EXPECT_EQ(0, eudora.m_restoreList.GetSize());
    EXPECT_NE(-1, m_host.m_report.GetText().Find("no Eudora data folder"));

    COEData main;
    main.SetMode(1);
    main.SetIdentity(kMain, "Main Identity");
    ASSERT_EQ(itemOk, main.PrepareRestore(kNoStore, 0));
    EXPECT_STREQ("", main.GetTargetStoreRoot());
    CheckTreeWindow mainTree;
    ASSERT_EQ(itemOk, main.FillTree(mainTree.GetHwnd()));
    EXPECT_EQ(itemNoOERegistry, main.BuildRestoreList());
    EXPECT_EQ(0, main.m_restoreList.GetSize());
    EXPECT_NE(-1, m_host.m_report.GetText().Find("no store folder"));
}

// The restore as the restore pages and the restore run do it: the backup opened for restore,
// each item's page filled from it and ticked, the contents tree ticked, then the run.
class RestoreTargetMailRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        m_pOldHandler = m_manager.SetRegFileRestoreHandler(&GetRegFileRestore());
    }
    void TearDown() override
    {
        m_manager.SetRestoreTree(nullptr);
        m_manager.SetItem(CBackupManger::slotEudora, nullptr);
        m_manager.SetItem(CBackupManger::slotMsn, nullptr);
        m_manager.CloseArchive();
        m_manager.ClearData();
        m_manager.SetRegFileRestoreHandler(m_pOldHandler);
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        GetGlobals().m_settings.m_strEudoraStorePath.Empty();
    }

    // A ticked row of the contents tree.
    void AddContentsRow(CheckTreeWindow& contents, LPCSTR pszText, DWORD dwCode)
    {
        m_rows.push_back(std::make_unique<CategoryRecord>());
        m_rows.back()->code = dwCode;
        CItemsTreeWnd& tree = contents.Tree();
        HTREEITEM hItem = tree.InsertItem(pszText);
        tree.SetItemData(hItem, (DWORD_PTR)m_rows.back().get());
        tree.SetItemState(hItem, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    }

    // Every file of the item's restore list equals its original (the fixture the mapping names),
    // and is listed for the host; .reg files are the registry's to check.
    void ExpectRestored(const CBackupItem& item, const std::function<std::string(const std::string&)>& original)
    {
        for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(i));
            std::string target = (LPCSTR)record.m_strTargetPath;
            if (target.size() > 4 && target.compare(target.size() - 4, 4, ".reg") == 0)
                continue;
            std::string fixture = original(target);
            EXPECT_EQ(ReadWholeFile(MailFixture(fixture)), ReadWholeFile(target)) << fixture;
            m_restored += target + "\t" + fixture + "\n";
        }
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    CRegFileRestoreHandler* m_pOldHandler = nullptr;
    std::vector<std::unique_ptr<CategoryRecord>> m_rows;
    std::string m_restored;
};

TEST_F(RestoreTargetMailRun, EveryFileAndKeyComesBackWhereThisMachineKeepsThem)
{
    MailLayout layout("target", SharePath("mail-target"));
    ASSERT_TRUE(layout.IsReady());
    LabelledTrees sourceKeys = LoadTrees(SharePath("mail-keys.txt"));
    ASSERT_FALSE(sourceKeys.empty());
    const std::string backup = SharePath("mail\\Mail.zbm");
    ASSERT_TRUE(ReadBackupTrailer(backup.c_str()));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(backup.c_str()));

    // The pages. Eudora: what the backup holds, into the folder this machine's deudora.ini names.
    CEudoraItem eudora;
    eudora.SetMode(1);
    ASSERT_EQ(itemOk, eudora.PrepareData());
    CheckTreeWindow eudoraTree;
    ASSERT_EQ(itemOk, eudora.FillTree(eudoraTree.GetHwnd()));
    // Outlook Express: the main identity into the one this machine has, the other into a new one.
    COEIdentitiesItem identities;
    ASSERT_TRUE(identities.Reset());
    ASSERT_EQ(1, identities.GetIdentityCount());
    CString strNewName, strNewGuid;
    ASSERT_EQ(1, identities.CreateIdentity(strNewName, strNewGuid));
    const std::string newGuid = (LPCSTR)strNewGuid;
    COEData main, work;
    CheckTreeWindow mainTree, workTree;
    const struct
    {
        COEData* pData;
        const char* pszFrom;
        const char* pszName;
        std::string into;
        CheckTreeWindow* pTree;
    } kIdentities[] = {{&main, kMain, "Main Identity", kTarget, &mainTree}, {&work, kWork, "Work", newGuid, &workTree}};
    for (const auto& identity : kIdentities) {
        identity.pData->SetMode(1);
        identity.pData->SetIdentity(identity.pszFrom, identity.pszName);
        ASSERT_EQ(itemOk, identity.pData->PrepareRestore(identity.into.c_str(), 0));
        ASSERT_STRNE("", identity.pData->GetTargetStoreRoot());
        ASSERT_EQ(itemOk, identity.pData->FillTree(identity.pTree->GetHwnd()));
        m_manager.SetRestoreIdentity(identity.pszName, identity.pData);
    }
    // MSN: no user here; the parts the backup holds.
    CMsnItem msn;
    msn.SetMode(1);
    EXPECT_EQ(itemNoMsn, msn.Reset());
    RecordedRows msnPage;
    ASSERT_EQ(itemOk, msn.FillPage(&msnPage));
    EXPECT_EQ((std::vector<std::string>{"MSN Message Store 2", "MSN Mail Settings and Accounts 2"}), msnPage.Texts());

    CheckTreeWindow contents;
    AddContentsRow(contents, "Eudora", 29);
    AddContentsRow(contents, "Main Identity", 2);
    AddContentsRow(contents, "Work", 2);
    AddContentsRow(contents, "MSN", 72);
    m_manager.SetRestoreTree(&contents.Tree());
    m_manager.SetItem(CBackupManger::slotEudora, &eudora);
    m_manager.SetItem(CBackupManger::slotMsn, &msn);
    m_manager.WriteRestoreReport(layout.Root().c_str(), (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    ASSERT_EQ(0, m_manager.StartRestore(window.GetHwnd()));
    EXPECT_TRUE(EngineTest::WaitForWorkerEnd(m_manager));
    UINT nFinal = 0;
    LPARAM nFinalValue = -1;
    for (const auto& r : window.Records()) {
        if (r.nMessage == WM_JOB_STATUS && (r.wParam == 6 || r.wParam == 9)) {
            nFinal = (UINT)r.wParam;
            nFinalValue = r.lParam;
        }
    }
    m_manager.SetRestoreIdentity("Main Identity", nullptr);
    m_manager.SetRestoreIdentity("Work", nullptr);
    EXPECT_EQ(6u, nFinal);
    EXPECT_EQ(0, nFinalValue);
    EXPECT_EQ(0, m_manager.GetRestoreFailures());

    // Every file, byte for byte, where this machine keeps it.
    EXPECT_EQ(eudora.GetCount(), eudora.m_restoreList.GetSize());
    const std::string eudoraFolder = layout.Path("EudoraMail") + "\\";
    ExpectRestored(eudora, [&](const std::string& target) {
        EXPECT_EQ(0u, target.find(eudoraFolder)) << target;
        return "source\\EudoraData\\" + target.substr(eudoraFolder.size());
    });
    for (const auto& identity : kIdentities) {
        std::string store = std::string((LPCSTR)identity.pData->GetTargetStoreRoot()) + "\\";
        std::string fixtureStore = identity.pData == &main ? "source\\OE\\Main\\" : "profile\\";
        ExpectRestored(*identity.pData, [&](const std::string& target) {
            EXPECT_EQ(0u, target.find(store)) << target;
            return fixtureStore + target.substr(store.size());
        });
        for (const char* pszName : {"Folders.dbx", "Inbox.dbx", "Sent Items.dbx", "Projects.dbx", "Drafts.dbx"})
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((store + pszName).c_str())) << pszName;
        // The settings below the target identity equal the source's; the accounts hold the source's.
        std::string label = identity.pData == &main ? "main:" : "work:";
        std::wstring strBase = L"Identities\\" + Widen(identity.into) + L"\\Software\\Microsoft\\";
        for (const char* pszSub : {"Outlook Express\\5.0\\Rules", "Outlook Express\\5.0\\Block Senders",
                                   "Outlook Express\\5.0\\Mail", "Outlook Express\\5.0\\signatures"})
            EXPECT_EQ("", TreeDifferences(sourceKeys[label + pszSub], ReadTree(HKEY_CURRENT_USER, strBase + Widen(pszSub))))
                << label << pszSub;
        RegTree accounts = ReadTree(HKEY_CURRENT_USER, strBase + L"Internet Account Manager");
        EXPECT_EQ("", Missing(sourceKeys[label + "Internet Account Manager"], accounts)) << label;
        EXPECT_EQ("", Missing(sourceKeys["shared"], accounts)) << label;
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Identities\\" + Widen(identity.pszFrom))) << identity.pszFrom;
    }
    EXPECT_EQ("", Missing(sourceKeys["shared"], ReadTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Account Manager")));
    // MSN: the files in this machine's store folder, the keys the backed-up user's, without the
    // old machine's store folder.
    EXPECT_STREQ((std::string(kAlice) + "|" + kAliceGuid).c_str(), msn.GetRestoreSource());
    const std::string msnFolder = MsnStore() + "\\";
    ExpectRestored(msn, [&](const std::string& target) {
        EXPECT_EQ(0u, target.find(msnFolder)) << target;
        return "msn\\" + target.substr(msnFolder.size());
    });
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((msnFolder + "contacts.wab").c_str()));
    RegTree expectedMsn = sourceKeys["msn"];
    ASSERT_EQ(1u, expectedMsn[L"Software\\Microsoft\\MSMail\\1.0"].erase(L"Store Root"));
    EXPECT_EQ("", TreeDifferences(expectedMsn, ReadTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\MSN6\\Users\\" +
                                                                                 Widen(kAlice) + L"\\MSMail")));
    ASSERT_TRUE(WriteWholeFile(SharePath("mail-restored.txt"), m_restored));

    // What was restored is found where each item looks for it.
    CEudoraItem eudoraHere;
    ASSERT_EQ(itemOk, eudoraHere.PrepareData());
    EXPECT_STREQ(layout.Path("EudoraMail").c_str(), eudoraHere.GetFolderInUse());
    int nCount = 0;
    eudoraHere.GetSubItemSize(33, nCount);
    EXPECT_EQ(3, nCount);
    COEIdentitiesItem identitiesHere;
    ASSERT_TRUE(identitiesHere.Reset());
    EXPECT_EQ(2, identitiesHere.GetIdentityCount());
    COEData newHere;
    newHere.SetIdentity(strNewGuid, strNewName);
    CheckTreeWindow newTree;
    ASSERT_EQ(itemOk, newHere.FillTree(newTree.GetHwnd()));
    EXPECT_NE(nullptr, newTree.Find("Mail Folders\\Inbox\\Projects"));
    CMsnItem msnHere;
    ASSERT_EQ(itemOk, msnHere.Reset());
    EXPECT_STREQ(kAlice, msnHere.GetUserName(0));
    RecordedRows msnHerePage;
    ASSERT_EQ(itemOk, msnHere.FillPage(&msnHerePage));
    EXPECT_EQ(2u, msnHere.GetFileCount());
    // The restored files stay for the host's comparison; this environment goes after the run.
}

}  // namespace
