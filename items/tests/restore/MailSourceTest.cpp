// The backing-up half of the mail items' restore tests, run in the tests' Wine environment with
// what Eudora, Outlook Express and MSN leave laid out by mailsetup.py: how each item finds its
// data, the trees and rows the pages show, and a backup through those windows and the backup run
// into one archive, which the restoring half takes back (with the registry data it must bring).
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/EudoraItem.h"
#include "items/MsnItem.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "items/tests/CheckTreeWindow.h"
#include "items/tests/restore/MailLayout.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/testkit/RegistryExport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <shlobj.h>

using namespace EngineTest;
using namespace ItemsTest;
using namespace MailTest;
using namespace RestoreTest;

namespace {

// The item's backup list as "<stored name> <code>", sorted.
std::vector<std::string> Stored(const CBackupItem& item)
{
    // Sorting makes the result independent of the order in which the item gathered its files.
    // Duplicates stay: a file listed under two codes gives two lines.
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
        lines.push_back(std::string((LPCSTR)record.m_strEntryName) + " " + std::to_string(record.m_nEntryKind));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Puts expected lines into the same byte order as Stored, so that a test can write them down in
// whatever order reads best. Capitals come before small letters in it.
std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Eudora's files as stored: (path below the data folder, stored form of it, code).
struct EudoraFile
{
    const char* pszPath;
    // Differs from the path in one row: the byte 0x80 in the mailbox name "Spesen \x80.mbx" is
    // stored as the three characters %80.
    const char* pszStored;
    // A file may belong to two groups: nndbase.txt stands here under 31 and again under 34, and
    // the backup list is expected to hold a line for each.
    int nCode;
};
const EudoraFile kEudoraFiles[] = {
    {"nndbase.txt", "nndbase.txt", 31}, {"nndbase.toc", "nndbase.toc", 31}, {"eudora.ini", "eudora.ini", 32},
    {"signatur.pce", "signatur.pce", 33}, {"Sigs\\Alternate.txt", "Sigs\\Alternate.txt", 33},
    {"Sigs\\Standard.txt", "Sigs\\Standard.txt", 33}, {"nndbase.txt", "nndbase.txt", 34},
    {"Nickname\\Friends.txt", "Nickname\\Friends.txt", 34}, {"filters.pce", "filters.pce", 35},
    {"Filters\\Junk.pcf", "Filters\\Junk.pcf", 35}, {"attach\\photo.jpg", "attach\\photo.jpg", 36},
    {"usuggest.tlx", "usuggest.tlx", 37}, {"uchange.tlx", "uchange.tlx", 37}, {"lmos.dat", "lmos.dat", 38},
    {"rcpdbase.txt", "rcpdbase.txt", 39}, {"plugins\\esp.dll", "plugins\\esp.dll", 40},
    {"plugins\\Data\\esp.cfg", "plugins\\Data\\esp.cfg", 40}, {"Embedded\\logo.gif", "Embedded\\logo.gif", 41},
    {"History.lst", "History.lst", 42}, {"in.mbx", "in.mbx", 43}, {"out.mbx", "out.mbx", 43},
    {"Trash.MBX", "Trash.MBX", 43}, {"Spesen \x80.mbx", "Spesen %80.mbx", 43},
    {"Work.fol\\Clients.mbx", "Work.fol\\Clients.mbx", 43}, {"Work.fol\\Old.fol\\2004.mbx", "Work.fol\\Old.fol\\2004.mbx", 43},
};

// The eleven lines a fully ticked identity gives: five mail folder files under code 21 and six
// .reg files. Both identities are expected to give the same lines, apart from the GUID in the base
// folder. Wherever the store lies on the machine, its files are stored below dbx.
std::vector<std::string> OEStored(const char* pszGuid)
{
    std::string base = std::string("OE\\") + pszGuid + "\\";
    return Sorted({base + "dbx\\Folders.dbx 21", base + "dbx\\Inbox.dbx 21", base + "dbx\\Projects.dbx 21",
                   base + "dbx\\Sent Items.dbx 21", base + "dbx\\Drafts.dbx 21", base + "OEAccounts.reg 10",
                   base + "OEAccounts1.reg 10", base + "OERules.reg 16", base + "OEBSenders.reg 19", base + "OEPref.reg 18",
                   base + "OESig.reg 17"});
}

// The registry data the restore must bring back: each identity's settings and accounts below its
// key, the user's shared accounts, and the first MSN user's MSMail keys.
LabelledTrees MailKeys()
{
    // Each tree is kept under a label made of the identity's short name and the key, such as
    // "main:Outlook Express\5.0\Mail", so the two identities cannot overwrite each other. The keys
    // are read from the live registry, so this works only while the layout stands.
    LabelledTrees trees;
    const std::pair<const char*, const char*> kIdentities[] = {{"main", kMain}, {"work", kWork}};
    for (const auto& identity : kIdentities) {
        std::wstring strBase = L"Identities\\" + Widen(identity.second) + L"\\Software\\Microsoft\\";
        for (const wchar_t* pszSub : {L"Outlook Express\\5.0\\Rules", L"Outlook Express\\5.0\\Block Senders",
                                      L"Outlook Express\\5.0\\Mail", L"Outlook Express\\5.0\\signatures",
                                      L"Internet Account Manager"})
            trees[std::string(identity.first) + ":" + Narrow(pszSub)] = ReadTree(HKEY_CURRENT_USER, strBase + pszSub);
    }
    trees["shared"] = ReadTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Account Manager");
    trees["msn"] = ReadTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\MSN6\\Users\\" + Widen(kAlice) + L"\\MSMail");
    return trees;
}

// Googletest builds a new fixture object for each test, so each starts from a freshly laid out
// machine and may delete or overwrite the layout's files. The current job and the globals are
// shared by the whole process instead, which is why they are reset by hand around each test.
class RestoreSourceMail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        // The layout is built as a member before SetUp runs. Its constructor cannot stop a test,
        // so a failed copy or import is caught here before the test body starts.
        ASSERT_TRUE(m_layout.IsReady());
    }
    void TearDown() override
    {
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        // This setting lives in the globals and would otherwise carry a data folder from one test
        // into the next.
        GetGlobals().m_settings.m_strEudoraStorePath.Empty();
    }

    // A job writing one archive into the folder.
    static void SetUpJob(const std::string& folder)
    {
        // Starts from the defaults, so nothing set by an earlier job remains. The file name is
        // built last, when the name, folder and storage kind are in place.
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Mail";
        job.m_strFolder = folder.c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_strBackupFileName = "Mail.zbm";
        job.BuildBackupFileName();
    }

    // Declared before the layout, so the module is there first and goes last: members are
    // destroyed in reverse order.
    CTestResourceModule m_pentra{"Pentra.dll"};
    MailLayout m_layout{"source"};
};

// A file another program holds open while writing to it, as a mail program holds its mailbox:
// others may read it only through a copy.
class HeldForWriting
{
public:
    // With the default sharing, another program may open the file only if it allows writers in its
    // own share mode; a reader that asks for FILE_SHARE_READ alone gets a sharing violation. With
    // a share of 0 no second open succeeds at all. A missing file is not created: the handle is
    // then invalid and IsHeld returns false.
    explicit HeldForWriting(const std::string& path, DWORD dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE)
        : m_hFile(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, dwShare, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~HeldForWriting()
    {
        if (m_hFile != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_hFile);
    }
    // A copy would close the same handle a second time.
    HeldForWriting(const HeldForWriting&) = delete;
    HeldForWriting& operator=(const HeldForWriting&) = delete;
    bool IsHeld() const { return m_hFile != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_hFile;
};

// Each case rewrites deudora.ini and asks a new item. A DataFolder with a value wins and loses its
// trailing backslash; an empty or missing one falls back to the application data folder if
// UseAppData is 1. Otherwise no folder is found and Eudora counts as not installed. A DataFolder
// in another section is ignored.
TEST_F(RestoreSourceMail, EudoraIsFoundByItsDataFolder)
{
    const std::string appData = std::string((LPCSTR)GetSpecialFolder(CSIDL_APPDATA)) + "\\Qualcomm\\Eudora";
    struct Case
    {
        const char* pszIni;   // nullptr: no program key
        std::string expected;
    };
    const Case cases[] = {
        {"[Settings]\r\nDataFolder=@ROOT@\\EudoraData\\\r\n", m_layout.Path("EudoraData")},
        {"[Settings]\r\nDataFolder=\r\nUseAppData=1\r\n", appData},
        {"[Settings]\r\nUseAppData=1\r\n", appData},
        {"[Settings]\r\nUseAppData=0\r\n", ""},
        {"[Other]\r\nDataFolder=C:\\elsewhere\r\n", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string ini = c.pszIni != nullptr ? c.pszIni : "";
        // Each search may start at the front again, because the root put in does not contain
        // @ROOT@ itself. The 6 is the length of that placeholder. Backslashes stay single here,
        // unlike in the .reg files.
        for (size_t n = ini.find("@ROOT@"); n != std::string::npos; n = ini.find("@ROOT@"))
            ini.replace(n, 6, m_layout.Root());
        ASSERT_TRUE(WriteWholeFile(m_layout.EudoraIni(), ini));
        // Declared inside the loop, so it lasts for this one case, and filled before the key is
        // deleted.
        std::unique_ptr<ScopedRegValue> hidden;
        if (c.pszIni == nullptr) {
            hidden = std::make_unique<ScopedRegValue>(HKEY_LOCAL_MACHINE, kEudoraKey, L"Path");
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kEudoraKey);
        }
        // A new item for each case, so that a folder found in an earlier one cannot answer for
        // this one.
        CEudoraItem item;
        EXPECT_STREQ(c.expected.c_str(), item.FindDataFolder()) << ini;
        EXPECT_EQ(!c.expected.empty(), item.IsInstalled() != FALSE) << ini;
        // Only asked while the program key exists. The answer stays the same in all these cases,
        // as it does not depend on what the ini file says.
        if (c.pszIni != nullptr) {
            EXPECT_STREQ(m_layout.Path("Eudora").c_str(), item.GetProgramFolder());
        }
    }
}

TEST_F(RestoreSourceMail, IdentitiesAndTheirOutlookExpressKeys)
{
    COEIdentitiesItem identities;
    EXPECT_TRUE(identities.Reset());
    ASSERT_TRUE(identities.IsLoaded());
    // The second has no "Store Root", the fourth no version 5: both left out.
    ASSERT_EQ(2, identities.GetIdentityCount());
    EXPECT_STREQ(kMain, identities.GetIdentityGuid(0));
    EXPECT_STREQ("Main Identity", identities.GetIdentityName(0));
    EXPECT_STREQ(kWork, identities.GetIdentityGuid(1));
    EXPECT_STREQ("Work", identities.GetIdentityName(1));
    EXPECT_STREQ(kMain, identities.m_strMainGuid);
    // Reset alone selects both identities, before a page has been shown.
    EXPECT_EQ(2, identities.m_selection.GetSize());

    struct Case
    {
        const char* pszGuid;
        int nResult;
        // The version found is reported even when it is refused: 4 comes together with
        // itemOEUnsupported.
        int nVersion;
        std::string storeRoot;
    };
    // Reading an identity is more lenient than listing it. The one without a store root is left
    // out of the list above, yet reads with itemOk, version 5 and an empty root. An unknown GUID
    // gives itemNoOERegistry, while an empty GUID gives itemOk with version 0.
    const Case cases[] = {
        {kMain, itemOk, 5, m_layout.Path("OE\\Main") + "\\"},
        {kWork, itemOk, 5, ProfileStore() + "\\"},
        {kNoStore, itemOk, 5, ""},
        {kOld, itemOEUnsupported, 4, ""},
        {"{00000000-0000-0000-0000-000000000000}", itemNoOERegistry, 0, ""},
        {"", itemOk, 0, ""},
    };
    for (const Case& c : cases) {
        COEData data;
        data.SetIdentity(c.pszGuid, "x");
        EXPECT_EQ(c.nResult, data.ReadOEData()) << c.pszGuid;
        EXPECT_EQ(c.nVersion, data.GetVersion()) << c.pszGuid;
        EXPECT_STREQ(c.storeRoot.c_str(), data.GetStoreRoot()) << c.pszGuid;
        // The root ends in a backslash, so the file name is simply added to it. Without a root the
        // path has to be empty too, not a bare "Folders.dbx".
        EXPECT_STREQ(c.storeRoot.empty() ? "" : (c.storeRoot + "Folders.dbx").c_str(), data.GetFoldersPath()) << c.pszGuid;
    }
}

TEST_F(RestoreSourceMail, MsnUsersAndTheirStores)
{
    CMsnItem msn;
    ASSERT_EQ(itemOk, msn.Reset());
    EXPECT_TRUE(msn.IsFound());
    EXPECT_TRUE(msn.IsSelected());
    ASSERT_EQ(2, msn.GetUserCount());
    EXPECT_STREQ(kAlice, msn.GetUserName(0));
    EXPECT_STREQ(kBob, msn.GetUserName(1));
    // An index of -1 means the current user, who is the first one after Reset.
    EXPECT_STREQ(kAliceGuid, msn.GetStoreName(-1));
    EXPECT_STREQ(kBobGuid, msn.GetStoreName(1));
    // Two users have the indexes 0 and 1; 2 lies past the end and gives an empty name instead of
    // failing.
    EXPECT_STREQ("", msn.GetUserName(2));

    RecordedRows page;
    ASSERT_EQ(itemOk, msn.FillPage(&page));
    EXPECT_EQ((std::vector<std::string>{"MSN Message Store 2", "MSN Mail Settings and Accounts 2"}), page.Texts());
    // Both of the first user's stores, whatever the case of their names.
    EXPECT_EQ(2u, msn.GetFileCount());
    EXPECT_EQ(ReadWholeFile(MailFixture("msn\\alice-example-org.sdf")).size() +
                  ReadWholeFile(MailFixture("msn\\ALICE-example-org-2.sdf")).size(),
              msn.GetTotalSize());
    // An index past the last user selects the first one, as the next line shows.
    msn.SetCurrentUser(2);
    EXPECT_STREQ(kAlice, msn.GetUserName(-1));
    msn.SetCurrentUser(1);
    // The file list belongs to the page filled last. After the change to the second user it is
    // empty until FillPage gathers that user's stores: from 2 files to 0, then to 1.
    EXPECT_EQ(0u, msn.GetFileCount());
    ASSERT_EQ(itemOk, msn.FillPage(&page));
    EXPECT_EQ(1u, msn.GetFileCount());
    EXPECT_EQ(ReadWholeFile(MailFixture("msn\\bob-smith-example-net.sdf")).size(), msn.GetTotalSize());
}

TEST_F(RestoreSourceMail, TreesShowWhatEachProgramLeft)
{
    CEudoraItem eudora;
    ASSERT_EQ(itemOk, eudora.PrepareData());
    EXPECT_STREQ(m_layout.Path("EudoraData").c_str(), eudora.GetFolderInUse());
    CheckTreeWindow eudoraTree;
    ASSERT_EQ(itemOk, eudora.FillTree(eudoraTree.GetHwnd()));
    // The mailboxes come in the folder's order: compared as a set. The plain subfolder, the .toc
    // and the text file in a .fol folder do not show.
    // A ticked entry with children shows 4, a ticked leaf 2.
    std::vector<std::string> expected = {"1 Eudora Data 4"};
    // A line reads level, label, state. Each settings group from the first to the last code gives
    // one ticked leaf at level 2, with its label taken from the resources, so the test does not
    // repeat those texts.
    for (int nCode = CEudoraItem::firstSubItem; nCode <= CEudoraItem::lastSubItem; ++nCode)
        expected.push_back("2 " + std::string((LPCSTR)LoadText(CEudoraItem::GetSubItemLabel(nCode))) + " 2");
    // Mailboxes and mailbox folders show without .mbx and .fol, so Work.fol\Old.fol\2004.mbx ends
    // as "4 2004 2" below Old. The name with the byte 0x80 shows that byte itself; only the stored
    // name has %80.
    for (const char* pszLine : {"1 Mailboxes 4", "2 in 2", "2 out 2", "2 Trash 2", "2 Spesen \x80 2", "2 Work 4", "3 Clients 2",
                                "3 Old 4", "4 2004 2"})
        expected.push_back(pszLine);
    EXPECT_EQ(Sorted(expected), Sorted(eudoraTree.Lines()));
    EXPECT_NE(nullptr, eudoraTree.Find("Mailboxes\\Work\\Old\\2004"));
    EXPECT_FALSE(SaveScreenshot(eudoraTree.Window().GetSafeHwnd(), "eudora_backup_tree").IsEmpty());

    int nCount = -1;
    EXPECT_EQ(ReadWholeFile(MailFixture("source\\EudoraData\\signatur.pce")).size() +
                  ReadWholeFile(MailFixture("source\\EudoraData\\Sigs\\Standard.txt")).size() +
                  ReadWholeFile(MailFixture("source\\EudoraData\\Sigs\\Alternate.txt")).size(),
              eudora.GetSubItemSize(33, nCount));
    // One loose signature file and two in the Sigs folder.
    EXPECT_EQ(3, nCount);
    // A file deleted since it was listed still counts, but adds nothing to the size.
    ASSERT_TRUE(::DeleteFileA(m_layout.Path("EudoraData\\uchange.tlx").c_str()));
    EXPECT_EQ(ReadWholeFile(MailFixture("source\\EudoraData\\usuggest.tlx")).size(), eudora.GetSubItemSize(37, nCount));
    EXPECT_EQ(2, nCount);
    // Code 43, the mailboxes, is not answered by this method: it returns 0 and leaves the count
    // alone. The -1 set here would show a count written by mistake.
    nCount = -1;
    EXPECT_EQ(0u, eudora.GetSubItemSize(43, nCount));
    EXPECT_EQ(-1, nCount);

    COEData main;
    main.SetIdentity(kMain, "Main Identity");
    CheckTreeWindow oeTree;
    ASSERT_EQ(itemOk, main.FillTree(oeTree.GetHwnd()));
    // Compared unsorted, unlike Eudora's tree: the order of these lines is part of what is
    // expected. Archive 2004 at level 4 shows that nested folders are followed below Inbox and
    // Projects.
    EXPECT_EQ((std::vector<std::string>{"1 Mail Folders 4", "2 Inbox 4", "3 Projects 4", "4 Archive 2004 2", "3 Outside 2",
                                        "2 Sent Items 2", "2 Local Folders 4", "3 Drafts 2", "1 Outlook Express Settings 4",
                                        "2 Mail Accounts 2", "2 Message Rules 2", "2 Blocked Senders 2",
                                        "2 Mail Preferences 2", "2 Signatures 2"}),
              oeTree.Lines());
    EXPECT_FALSE(SaveScreenshot(oeTree.Window().GetSafeHwnd(), "outlook_express_backup_tree").IsEmpty());
}

TEST_F(RestoreSourceMail, NothingTickedStillStoresFoldersDbxAndAccountsAloneGiveTwoFiles)
{
    // The job folder lies inside the layout's root, so it belongs to this test's own folder and
    // not to the share that the restoring half reads.
    SetUpJob(m_layout.Path("jobs"));
    TestHost host;
    COEData work;
    work.SetIdentity(kWork, "Work");
    CheckTreeWindow tree;
    ASSERT_EQ(itemOk, work.FillTree(tree.GetHwnd()));
    // Unticking the two top entries has to clear everything below them, or the list checked
    // further down would hold more than one line.
    tree.SetChecked("Mail Folders", false);
    tree.SetChecked("Outlook Express Settings", false);
    CString strDataFile;
    ASSERT_EQ(itemOk, work.BackupChecked(&strDataFile));
    EXPECT_STREQ((std::string(kWork) + ".zdat").c_str(), strDataFile);
    const std::string base = std::string("OE\\") + kWork + "\\";
    // Folders.dbx is stored without a tick.
    EXPECT_EQ((std::vector<std::string>{base + "dbx\\Folders.dbx 21"}), Stored(work));

    tree.SetChecked("Outlook Express Settings\\Mail Accounts", true);
    // A folder without its file adds nothing.
    tree.SetChecked("Mail Folders\\Inbox\\Projects\\Archive 2004", true);
    // The same object backs up a second time. Its list has to be built anew: Folders.dbx still
    // appears once, not twice.
    ASSERT_EQ(itemOk, work.BackupChecked(&strDataFile));
    // Stored sorts by byte and this list is written in that order: the capital O of OEAccounts
    // comes before the small d of dbx, and the dot in OEAccounts.reg before the 1 in
    // OEAccounts1.reg.
    EXPECT_EQ((std::vector<std::string>{base + "OEAccounts.reg 10", base + "OEAccounts1.reg 10", base + "dbx\\Folders.dbx 21"}),
              Stored(work));
}

TEST_F(RestoreSourceMail, BackupThroughThePagesIntoOneArchive)
{
    const std::string share = SharePath("mail");
    // The share outlives the test, so what an earlier run left there goes first; old files could
    // otherwise reach the restoring half.
    DeleteTree(share.c_str(), TRUE, TRUE);
    SetUpJob(share);
    CBackupManger& manager = GetBackupManager();
    manager.ClearData();
    StartReport(manager);

    // The pages: Eudora's tree, one tree per identity, MSN's rows; everything ticked.
    CEudoraItem eudora;
    ASSERT_EQ(itemOk, eudora.PrepareData());
    CheckTreeWindow eudoraTree;
    ASSERT_EQ(itemOk, eudora.FillTree(eudoraTree.GetHwnd()));
    COEIdentitiesItem identities;
    // Reset has to come before the GUIDs and names are asked for; index 0 is the main identity and
    // 1 the work one, as the data objects below assume.
    ASSERT_TRUE(identities.Reset());
    COEData main, work;
    main.SetIdentity(identities.GetIdentityGuid(0), identities.GetIdentityName(0));
    work.SetIdentity(identities.GetIdentityGuid(1), identities.GetIdentityName(1));
    CheckTreeWindow mainTree, workTree;
    ASSERT_EQ(itemOk, main.FillTree(mainTree.GetHwnd()));
    ASSERT_EQ(itemOk, work.FillTree(workTree.GetHwnd()));
    CMsnItem msn;
    ASSERT_EQ(itemOk, msn.Reset());
    RecordedRows msnPage;
    ASSERT_EQ(itemOk, msn.FillPage(&msnPage));

    // Eudora writes into its mailbox while the backup runs.
    HeldForWriting inbox(m_layout.Path("EudoraData\\in.mbx"));
    // The file stays open until the end of the test, so both the gathering below and the backup
    // run meet a mailbox in use.
    ASSERT_TRUE(inbox.IsHeld());
    CString strEudora, strMain, strWork;
    ASSERT_EQ(itemOk, eudora.BackupChecked(&strEudora));
    ASSERT_EQ(itemOk, main.BackupChecked(&strMain));
    ASSERT_EQ(itemOk, work.BackupChecked(&strWork));
    ASSERT_EQ(itemOk, msn.Backup(&msnPage));
    EXPECT_STREQ("Eudora.zdat", strEudora);

    std::vector<std::string> eudoraStored;
    for (const EudoraFile& file : kEudoraFiles)
        eudoraStored.push_back(std::string("Eudora\\") + file.pszStored + " " + std::to_string(file.nCode));
    EXPECT_EQ(Sorted(eudoraStored), Stored(eudora));
    // The mailbox in use is stored from its copy, under its own name.
    for (INT_PTR i = 0; i < eudora.m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(eudora.m_backupList.GetAt(i));
        if (record.m_strEntryName == "Eudora\\in.mbx") {
            // The record's path is where the bytes are read from. For the held mailbox it must be
            // some other file than the original; for out.mbx, which nobody holds, it must be the
            // original itself.
            EXPECT_STRNE(m_layout.Path("EudoraData\\in.mbx").c_str(), record.m_strPath);
        } else if (record.m_strEntryName == "Eudora\\out.mbx") {
            EXPECT_STREQ(m_layout.Path("EudoraData\\out.mbx").c_str(), record.m_strPath);
        }
    }
    EXPECT_EQ(OEStored(kMain), Stored(main));
    EXPECT_EQ(OEStored(kWork), Stored(work));
    // Only the current user's stores are taken, so Bob's .sdf file is not in the list although the
    // page counts two users.
    EXPECT_EQ(Sorted({"MSNMail\\alice-example-org.sdf 73", "MSNMail\\ALICE-example-org-2.sdf 73", "MSN\\MSNSettings.reg 74",
                      "MSN\\MSNAccounts.reg 75", "MSN\\contacts.wab 76"}),
              Stored(msn));

    // The manager is handed the addresses of objects that live in this test, and only the
    // identities whose GUIDs are added below are selected for the run.
    manager.SetItem(CBackupManger::slotEudora, &eudora);
    manager.SetItem(CBackupManger::slotMsn, &msn);
    manager.SetIdentityData(kMain, &main);
    manager.SetIdentityData(kWork, &work);
    manager.m_selectedIdentities.Add(kMain);
    manager.m_selectedIdentities.Add(kWork);
    JobRun run = RunBackup(manager);
    // Everything is taken back before the next ASSERT. A failing ASSERT leaves the function at
    // once, and the shared manager would then still point to objects that are gone.
    manager.m_selectedIdentities.RemoveAll();
    manager.SetIdentityData(kMain, nullptr);
    manager.SetIdentityData(kWork, nullptr);
    manager.SetItem(CBackupManger::slotEudora, nullptr);
    manager.SetItem(CBackupManger::slotMsn, nullptr);
    manager.ClearData();
    ASSERT_EQ(10u, run.nFinalStatus);
    // No file was left out; the unattended test below ends with 1 for its one unreadable file.
    EXPECT_EQ(0, run.nFinalValue);

    // What the archive holds, read back with our own reader; the host tests it with unzip -t.
    std::map<std::string, std::string> entries = ReadZip(share + "\\Mail.zbm");
    std::map<std::string, std::string> dataFiles;
    // Looking up a name the archive lacks gives an empty string, not an error, so the check for
    // emptiness below is what notices a missing data file.
    for (const char* pszName : {"Eudora.zdat", "msn8.zdat"})
        dataFiles[pszName] = entries[pszName];
    dataFiles[std::string(kMain) + ".zdat"] = entries[std::string(kMain) + ".zdat"];
    dataFiles[std::string(kWork) + ".zdat"] = entries[std::string(kWork) + ".zdat"];
    for (const auto& dataFile : dataFiles)
        ASSERT_FALSE(dataFile.second.empty()) << dataFile.first;
    TempFolder lists;
    // Writes a data file from the archive to disk, loads it into an empty item and returns its
    // lines, so the list read back can be compared with the one that was saved. It uses EXPECT
    // because ASSERT needs a function without a return value, and this one returns the lines.
    auto loaded = [&](CBackupItem& item, const std::string& name) {
        EXPECT_TRUE(lists.WriteBytes(name, dataFiles[name]));
        EXPECT_TRUE(item.LoadList(lists.PathOf(name).c_str()));
        return Stored(item);
    };
    CEudoraItem eudoraRead;
    EXPECT_EQ(Sorted(eudoraStored), loaded(eudoraRead, "Eudora.zdat"));
    COEData mainRead, workRead;
    EXPECT_EQ(OEStored(kMain), loaded(mainRead, std::string(kMain) + ".zdat"));
    EXPECT_EQ(OEStored(kWork), loaded(workRead, std::string(kWork) + ".zdat"));
    CMsnItem msnRead;
    // The item that made the backup serves as the model here; its own list was checked against
    // fixed lines above.
    EXPECT_EQ(Stored(msn), loaded(msnRead, "msn8.zdat"));

    // Every file byte for byte as it lies in the source; the mailbox in use too.
    for (const EudoraFile& file : kEudoraFiles)
        EXPECT_EQ(ReadWholeFile(MailFixture(std::string("source\\EudoraData\\") + file.pszPath)),
                  entries[std::string("Eudora\\") + file.pszStored])
            << file.pszPath;
    // The two identities have files of the same names, so each is compared with its own fixture:
    // source\OE\Main for the main identity, profile for the work one. A mix-up of the two stores
    // would show here.
    for (const char* pszName : {"Folders.dbx", "Inbox.dbx", "Sent Items.dbx"}) {
        EXPECT_EQ(ReadWholeFile(MailFixture(std::string("source\\OE\\Main\\") + pszName)),
                  entries[std::string("OE\\") + kMain + "\\dbx\\" + pszName]);
        EXPECT_EQ(ReadWholeFile(MailFixture(std::string("profile\\") + pszName)),
                  entries[std::string("OE\\") + kWork + "\\dbx\\" + pszName]);
    }
    // Two identities, two account files of their own.
    const std::string mainAccounts = entries[std::string("OE\\") + kMain + "\\OEAccounts1.reg"];
    const std::string workAccounts = entries[std::string("OE\\") + kWork + "\\OEAccounts1.reg"];
    // Each account file must name its own identity. Comparing the two files alone would not notice
    // if they had been swapped.
    EXPECT_NE(std::string::npos, RegFileText(mainAccounts).find(kMain));
    EXPECT_NE(std::string::npos, RegFileText(workAccounts).find(kWork));
    EXPECT_NE(mainAccounts, workAccounts);

    // The restoring half takes the backup from the archive's entries, laid out by stored name.
    for (const auto& entry : entries) {
        // Stored names carry their folders: "Eudora\Sigs\Standard.txt" goes to backup\Eudora\Sigs,
        // while a data file such as "Eudora.zdat" lies directly in backup. The folder part is made
        // first, as the file cannot be written without it.
        std::string path = share + "\\backup\\" + entry.first;
        CreateFolderPath(path.substr(0, path.find_last_of('\\')).c_str());
        ASSERT_TRUE(WriteWholeFile(path, entry.second)) << entry.first;
    }
    // Saved while the layout still stands, because its keys go when the fixture is destroyed. The
    // restoring half needs these trees to compare with.
    ASSERT_TRUE(SaveTrees(SharePath("mail-keys.txt"), MailKeys()));
}

// As a scheduled job runs: a data file another program holds without sharing and a damaged
// folder file are reported, no window asks, and the backup ends with what could be read.
TEST_F(RestoreSourceMail, UnattendedWithAnUnreadableFileAndADamagedFolderFile)
{
    SetUpJob(m_layout.Path("jobs"));
    CBackupManger& manager = GetBackupManager();
    manager.ClearData();
    StartReport(manager);
    // Overwrites the good folder file before the tree is filled, so that the damage is met while
    // the folders are read.
    ASSERT_TRUE(WriteWholeFile(m_layout.Path("OE\\Main\\Folders.dbx"), ReadWholeFile(TestFixturePath("dbx\\Folders-third-marker.dbx"))));
    // Share 0 shuts out readers too, so unlike the mailbox in the test above this file cannot be
    // copied either.
    HeldForWriting held(m_layout.Path("EudoraData\\lmos.dat"), 0);
    // Gone since Eudora wrote it: skipped without a question.
    ASSERT_TRUE(::DeleteFileA(m_layout.Path("EudoraData\\nndbase.toc").c_str()));
    ASSERT_TRUE(held.IsHeld());

    // Both tree windows are made before the counter starts; inside its scope they would be counted
    // as windows the items opened.
    CheckTreeWindow eudoraTree, mainTree;
    CEudoraItem eudora;
    COEData main;
    UnattendedPrompts prompts;
    {
        WindowCreationCounter windows;
        ASSERT_EQ(itemOk, eudora.PrepareData());
        ASSERT_EQ(itemOk, eudora.FillTree(eudoraTree.GetHwnd()));
        main.SetIdentity(kMain, "Main Identity");
        ASSERT_EQ(itemOk, main.FillTree(mainTree.GetHwnd()));
        ASSERT_EQ(itemOk, eudora.BackupChecked(nullptr));
        ASSERT_EQ(itemOk, main.BackupChecked(nullptr));
        // Checked inside the block, so it covers preparing, filling and gathering, but not the
        // backup run further down.
        EXPECT_EQ(0, windows.Count());
    }
    // The folders before the damage are offered; the unreadable file is skipped.
    EXPECT_EQ((std::vector<std::string>{"1 Mail Folders 4", "2 Inbox 2", "2 Sent Items 2", "1 Outlook Express Settings 4",
                                        "2 Mail Accounts 2", "2 Message Rules 2", "2 Blocked Senders 2",
                                        "2 Mail Preferences 2", "2 Signatures 2"}),
              mainTree.Lines());
    std::vector<std::string> stored = Stored(eudora);
    // The held file and the deleted one are both missing from the list, but for different reasons:
    // only the held one leads to a question and to the count at the end.
    EXPECT_EQ(stored.end(), std::find(stored.begin(), stored.end(), "Eudora\\lmos.dat 38"));
    EXPECT_EQ(stored.end(), std::find(stored.begin(), stored.end(), "Eudora\\nndbase.toc 31"));
    // Of the 25 rows in the table, 23 remain. Together with the two checks above this shows that
    // nothing else was dropped.
    EXPECT_EQ(sizeof(kEudoraFiles) / sizeof(kEudoraFiles[0]) - 2, stored.size());
    // The group of the deleted nndbase.toc still shows, as nndbase.txt under the same code is
    // there.
    EXPECT_NE(nullptr, eudoraTree.Find("Eudora Data\\Address Book"));
    std::vector<CPromptQuestion> asked = prompts.Logged();
    // The order follows the calls above: the damage is met when the main identity's tree is
    // filled, the held file only later when Eudora's files are gathered. The deleted nndbase.toc
    // adds no third question.
    ASSERT_EQ(2u, asked.size());
    EXPECT_NE(-1, asked[0].strText.Find("Wrong object marker !"));
    EXPECT_STREQ("FileError", asked[1].strId);
    EXPECT_EQ(1016, asked[1].nAnswer);

    manager.SetItem(CBackupManger::slotEudora, &eudora);
    manager.SetIdentityData(kMain, &main);
    manager.m_selectedIdentities.Add(kMain);
    JobRun run = RunBackup(manager);
    manager.m_selectedIdentities.RemoveAll();
    manager.SetIdentityData(kMain, nullptr);
    manager.SetItem(CBackupManger::slotEudora, nullptr);
    EXPECT_EQ(10u, run.nFinalStatus);
    // The unreadable file skipped is left out of the backup, and counted.
    EXPECT_EQ(1, run.nFinalValue);
    // The text is fetched before ClearData, and both troubles must be in it: the file by its full
    // path, the damage by its message.
    CString strReport = manager.m_report.GetText();
    manager.ClearData();
    EXPECT_NE(-1, strReport.Find(m_layout.Path("EudoraData\\lmos.dat").c_str())) << (LPCSTR)strReport;
    EXPECT_NE(-1, strReport.Find("Wrong object marker !")) << (LPCSTR)strReport;
}

}  // namespace
