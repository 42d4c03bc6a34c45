// The restore of registry files, code by code, on fixture files made by script, in the fresh
// environment of the restoring half: what each code imports, rewrites and keeps.
#include "engine/BackupManger.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "items/RegFileRestore.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace ItemsTest;

namespace {

// No group of this GUID recurs in the target's, so a leftover of one cannot pass for the other.
// The fixture code16.reg carries it, as the import without a target shows, so changing it here
// means changing that file too.
const char kSourceIdentity[] = "{11111111-2222-3333-4444-555555555555}";
const char kTargetIdentity[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

// Upper-cases its own copy, one character at a time. Path comparisons put both sides through it,
// because Windows may report a folder in another case than the one it is compared with.
std::wstring Capitals(std::wstring strText)
{
    for (wchar_t& ch : strText)
        ch = (wchar_t)towupper(ch);
    return strText;
}

// A REG_SZ or REG_EXPAND_SZ as text without its zero; "<none>" when it is missing.
std::wstring TextOf(const std::wstring& strKey, const std::wstring& strName)
{
    RegValues values = ReadValues(HKEY_CURRENT_USER, strKey);
    auto found = values.find(strName);
    if (found == values.end())
        return L"<none>";
    // The value is held as raw bytes, two to a UTF-16 character, hence the division: eight bytes
    // give four characters, of which the last is usually the zero.
    std::wstring strText(reinterpret_cast<const wchar_t*>(found->second.bytes.data()), found->second.bytes.size() / 2);
    return strText.substr(0, strText.find(L'\0'));
}

// Asks the running system, so the expected paths hold for whichever user and drive the tests run
// on.
std::wstring Folder(int nCsidl)
{
    return Widen((LPCSTR)GetSpecialFolder(nCsidl));
}

// Connects the shared backup manager to the real restore of registry files for one test at a time.
// The tests hand files to the manager by code and then look at the registry, the rewritten file,
// the log and the report.
class RestoreTargetRegFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Setting a handler returns the one before it, which TearDown puts back because the
        // manager outlives the test.
        m_pOldHandler = GetBackupManager().SetRegFileRestoreHandler(&GetRegFileRestore());
        GetBackupManager().BeginRegFileRestore();
    }
    void TearDown() override { GetBackupManager().SetRegFileRestoreHandler(m_pOldHandler); }

    // The fixture as the restore worker leaves it: a copy of its own in a temporary folder.
    std::string Restored(const std::string& name)
    {
        std::string path = m_host.m_folder.PathOf(name);
        // The copy matters because some codes rewrite the file they are given, and the fixture
        // must stay as it was. This is an EXPECT since a gtest ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(WriteWholeFile(path, ReadWholeFile(TestFixturePath("restore\\" + name)))) << name;
        return path;
    }
    void Restore(const std::string& path, int nCode, LPCSTR pszSource = "", LPCSTR pszTarget = "")
    {
        // The result is dropped here; the test of missing files calls the manager directly to
        // check it.
        GetBackupManager().RestoreRegFile(path.c_str(), nCode, pszSource, pszTarget);
    }

    TestHost m_host;
    RunLogCapture m_log;
    CRegFileRestoreHandler* m_pOldHandler = nullptr;
};

TEST_F(RestoreTargetRegFiles, PathMacrosTurnIntoThisSystemsFolders)
{
    // A program root whose backslash before "new" must not read back as a line break.
    const char kRoot[] = "C:\\new app";
    Restore(Restored("code45.reg"), 45, kRoot);
    EXPECT_EQ(L"C:\\new app\\data", TextOf(L"Software\\Zelvo-Test\\Restore\\Program45", L"Folder"));
    // Code 45 fills in two kinds of folder: the program root handed in by the caller for "Folder",
    // and the system's own Windows folder for "Ini".
    EXPECT_EQ(Capitals(Folder(CSIDL_WINDOWS) + L"\\zelvo.ini"), Capitals(TextOf(L"Software\\Zelvo-Test\\Restore\\Program45", L"Ini")));

    // Code 49 keeps its rewritten file and imports nothing.
    std::string path49 = Restored("code49.reg");
    Restore(path49, 49, kRoot);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Zelvo-Test\\Restore\\Program49"));
    std::string text49 = ReadWholeFile(path49);
    // Unescaped from C++, the file reads C:\new app\\data: the root goes in with its single
    // backslash, while the rest of the path keeps the doubled one of registry text.
    EXPECT_NE(std::string::npos, text49.find("\"Folder\"=\"C:\\new app\\\\data\"")) << text49;
    EXPECT_EQ(std::string::npos, text49.find("$$"));

    // No source or target is passed for these codes, so the folder can only come from the system.
    // Each code has a key of its own, so one code's result cannot stand in for another's: 57 reads
    // code57.reg and must leave note57.txt, below the personal folder, in Settings57.
    for (int nCode : {52, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66}) {
        Restore(Restored("code" + std::to_string(nCode) + ".reg"), nCode);
        std::wstring strKey = L"Software\\Zelvo-Test\\Restore\\Settings" + std::to_wstring(nCode);
        EXPECT_EQ(Capitals(Folder(CSIDL_PERSONAL) + L"\\note" + std::to_wstring(nCode) + L".txt"),
                  Capitals(TextOf(strKey, L"Path")))
            << nCode;
    }
}

TEST_F(RestoreTargetRegFiles, WallpaperAfterItsSettingsInEitherOrder)
{
    std::string picture = Narrow(Folder(CSIDL_WINDOWS)) + "\\zelvo-table.bmp";
    for (bool bPictureFirst : {true, false}) {
        // Each order counts as a restore of its own, so the manager starts anew before the second
        // pass.
        GetBackupManager().BeginRegFileRestore();
        ASSERT_TRUE(WriteWholeFile(picture, ReadWholeFile(TestFixturePath("settings\\zelvo-wall.bmp"))));
        std::string settings = Restored("code67.reg");
        // Code 56 takes the picture itself and code 67 the settings file. The first pass runs 56
        // then 67, the second 67 then 56, and both must end with the same wallpaper.
        if (bPictureFirst)
            Restore(picture, 56);
        Restore(settings, 67);
        if (!bPictureFirst)
            Restore(picture, 56);
        EXPECT_EQ(Capitals(Folder(CSIDL_PERSONAL) + L"\\note67.txt"),
                  Capitals(TextOf(L"Software\\Zelvo-Test\\Restore\\Settings67", L"Path")));
        EXPECT_EQ(Widen(picture), TextOf(L"Control Panel\\Desktop", L"Wallpaper")) << bPictureFirst;
        char szWallpaper[MAX_PATH] = "";
        // The registry value alone would not show that the picture is in use, so the system is
        // asked as well.
        ASSERT_TRUE(::SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, szWallpaper, 0));
        EXPECT_EQ(picture, szWallpaper) << bPictureFirst;
    }
    // Checked before code 68 runs, so that the flag is known to come from that code and not from
    // 56 or 67.
    EXPECT_FALSE(GetBackupManager().m_bCursorRestored);
    Restore(picture, 68);
    EXPECT_TRUE(GetBackupManager().m_bCursorRestored);
}

TEST_F(RestoreTargetRegFiles, IdentitiesAndUsersRewritten)
{
    // Mail accounts: as they are, and again below the target identity.
    std::string path10 = Restored("code10.reg");
    Restore(path10, 10, kSourceIdentity, kTargetIdentity);
    std::wstring strAccount = L"Software\\Microsoft\\Internet Account Manager\\Accounts\\ZelvoTest";
    EXPECT_EQ(L"zelvo account", TextOf(strAccount, L"Account Name"));
    EXPECT_EQ(L"zelvo account", TextOf(L"Identities\\" + Widen(kTargetIdentity) + L"\\" + strAccount, L"Account Name"));
    // These two bytes are the UTF-16 little-endian mark: after the restore the file on disk is
    // still Unicode.
    EXPECT_EQ("\xFF\xFE", ReadWholeFile(path10).substr(0, 2));

    // Rules, signatures, preferences, blocked senders: every occurrence of the source identity.
    for (int nCode : {16, 17, 18, 19}) {
        Restore(Restored("code" + std::to_string(nCode) + ".reg"), nCode, kSourceIdentity, kTargetIdentity);
        std::wstring strBase = L"Software\\Zelvo-Test\\Code" + std::to_wstring(nCode);
        for (const wchar_t* pszSub : {L"\\Rules", L"\\Rules\\Mail"}) {
            std::wstring strKey = L"Identities\\" + Widen(kTargetIdentity) + L"\\" + strBase + pszSub;
            // The GUID is replaced inside value data too, not just in key names.
            EXPECT_EQ(Widen(kTargetIdentity), TextOf(strKey, L"Owner")) << nCode;
            // This value holds the same words as the header line of a registry file. A rewrite
            // that took them for the header wherever they stand would damage it.
            EXPECT_EQ(L"Windows Registry Editor Version 5.00", TextOf(strKey, L"Note")) << nCode;
        }
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Identities\\" + Widen(kSourceIdentity) + L"\\" + strBase));
    }

    // Code 20: under the identity, and under the user's own keys when it is the main identity.
    const std::wstring strWork = L"{BBBBBBBB-0000-0000-0000-000000000001}";
    const std::wstring strMain = L"{BBBBBBBB-0000-0000-0000-000000000002}";
    // The Username value tells the two identities apart: both get the keys below their own GUID,
    // but the one named "Main Identity" also gets them under the user's own Software key.
    SetValue(HKEY_CURRENT_USER, L"Identities\\" + strWork, L"Username", REG_SZ, WideBytes(L"Work"));
    SetValue(HKEY_CURRENT_USER, L"Identities\\" + strMain, L"Username", REG_SZ, WideBytes(L"Main Identity"));
    Restore(Restored("code20.reg"), 20, kSourceIdentity, Narrow(strWork).c_str());
    EXPECT_EQ(L"twenty", TextOf(L"Identities\\" + strWork + L"\\Software\\Zelvo-Test\\Code20", L"Mark"));
    // Has to come before the restore into the main identity, which creates this very key.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Zelvo-Test\\Code20"));
    Restore(Restored("code20.reg"), 20, kSourceIdentity, Narrow(strMain).c_str());
    EXPECT_EQ(L"twenty", TextOf(L"Identities\\" + strMain + L"\\Software\\Zelvo-Test\\Code20", L"Mark"));
    EXPECT_EQ(L"twenty", TextOf(L"Software\\Zelvo-Test\\Code20", L"Mark"));

    // MSN accounts: the backed-up user's keys become the restoring user's; values stay as they are.
    Restore(Restored("code75.reg"), 75, "olduser|store1", "newuser|store2");
    EXPECT_EQ(L"olduser", TextOf(L"Software\\Zelvo-Test\\MSN\\Users\\newuser\\Settings", L"User"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Zelvo-Test\\MSN\\Users\\olduser"));
}

TEST_F(RestoreTargetRegFiles, PlainImportsAndWhatTheManagerKeeps)
{
    Restore(Restored("code51.reg"), 51);
    // The euro sign shows that text beyond ASCII survives the import.
    EXPECT_EQ(L"registry item file \u20ac", TextOf(L"Software\\Zelvo-Test\\Restore\\Registry51", L"Text"));
    RegValues below = ReadValues(HKEY_CURRENT_USER, L"Software\\Zelvo-Test\\Restore\\Registry51\\Below");
    // The type is kept and the variable stays unexpanded, as text.
    EXPECT_TRUE(below[L"Expand"] == (RegValue{REG_EXPAND_SZ, WideBytes(L"%TEMP%")}));
    Restore(Restored("code26.reg"), 26);
    EXPECT_EQ(L"outlook", TextOf(L"Software\\Zelvo-Test\\Restore\\Outlook26", L"Mark"));
    Restore(Restored("code74.reg"), 74);
    EXPECT_EQ(L"msn", TextOf(L"Software\\Zelvo-Test\\Restore\\Msn74", L"Mark"));

    CBackupManger& manager = GetBackupManager();
    Restore(Restored("OLAccountsP.reg"), 77);
    // Code 77 imports the file and also leaves the profile's name with the manager.
    EXPECT_EQ("Zelvo Profile", std::string((LPCSTR)manager.m_strRestoredProfileName));
    EXPECT_EQ(L"profile", TextOf(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles\\"
                                 L"Zelvo Profile\\9375CFF0413111d3B88A00104B2A6676",
                                 L"Mark"));
    // The test writes no such file: what is checked is that code 50 keeps the path it was given.
    Restore(m_host.m_folder.PathOf("outlook.pst"), 50);
    EXPECT_EQ(m_host.m_folder.PathOf("outlook.pst"), (LPCSTR)manager.m_strRestoredStorePath);

    // A file the restore did not bring is skipped without a word.
    std::string missing = m_host.m_folder.PathOf("missing.reg");
    Restore(missing, 51);
    Restore(missing, 57);
    // The failure messages tested below end with the file's path, so looking for the path finds
    // them whatever their wording.
    EXPECT_FALSE(m_log.Contains(missing));
}

TEST_F(RestoreTargetRegFiles, FailuresAreLoggedAndReported)
{
    std::string bad = Restored("code51-bad.reg");
    Restore(bad, 51);
    std::string line = "The registry file was not imported whole, the key HKEY_NOWHERE\\Software\\Zelvo is missing : " + bad;
    EXPECT_TRUE(m_log.Contains(line));
    EXPECT_NE(std::string::npos, std::string((LPCSTR)m_host.m_report.GetText()).find(line));

    {
        SystemActionsRecorder recorder;
        // Makes the start of the registry editor fail, which code 26 depends on for its import.
        // The block ends the recorder's life before the next import.
        recorder.m_bSucceed = FALSE;
        std::string path = Restored("code26.reg");
        Restore(path, 26);
        EXPECT_TRUE(m_log.Contains("Cant Start Regedit Porcess"));
        EXPECT_NE(std::string::npos, std::string((LPCSTR)m_host.m_report.GetText())
                                         .find("The registry file was not imported, the registry editor did not start : " + path));
    }

    // Where the system needs ANSI files, a UTF-16 file is made ANSI before it is rewritten and imported.
    BOOL bWin9x = GetGlobals().m_bWin9x;
    // The flag is global, so it is raised for this one restore and put back at once. No ASSERT may
    // stand in between, as it would leave the test with the flag still set.
    GetGlobals().m_bWin9x = TRUE;
    std::string path16 = Restored("code16.reg");
    Restore(path16, 16, kSourceIdentity, "{CCCCCCCC-0000-0000-0000-000000000016}");
    GetGlobals().m_bWin9x = bWin9x;
    // Ten characters are the ANSI header and its line end; a UTF-16 file would begin with its
    // byte-order mark instead. The target GUID is used by no other test here, so the key below it
    // must come from this import.
    EXPECT_EQ("REGEDIT4\r\n", ReadWholeFile(path16).substr(0, 10));
    EXPECT_EQ(L"{CCCCCCCC-0000-0000-0000-000000000016}",
              TextOf(L"Identities\\{CCCCCCCC-0000-0000-0000-000000000016}\\Software\\Zelvo-Test\\Code16\\Rules", L"Owner"));
}

TEST_F(RestoreTargetRegFiles, AFileMissingAtImportIsSkippedWithoutAWord)
{
    SystemActionsRecorder recorder;
    UnattendedPrompts prompts;
    const std::string missing = m_host.m_folder.PathOf("gone.reg");
    const struct
    {
        int nCode;
        LPCSTR pszSource;
        LPCSTR pszTarget;
    } cases[] = {{51, "", ""}, {26, "", ""}, {16, kSourceIdentity, kTargetIdentity}, {20, kSourceIdentity, kTargetIdentity},
                 {10, kSourceIdentity, kTargetIdentity}, {74, "anna|{1}", "bob|{2}"}, {77, "", ""}, {45, "C:\\app", ""},
                 {57, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCode);
        // A missing file counts as success, whether the code imports directly, rewrites first or
        // starts the registry editor.
        EXPECT_TRUE(GetBackupManager().RestoreRegFile(missing.c_str(), c.nCode, c.pszSource, c.pszTarget));
    }
    EXPECT_EQ(0u, recorder.Calls().size());
    EXPECT_EQ(0u, prompts.Count());
    EXPECT_STREQ("", m_host.m_report.GetText());
    EXPECT_FALSE(m_log.Contains(missing));
}

}  // namespace

TEST_F(RestoreTargetRegFiles, MailKeysMoveByTheirKeyNamesOnly)
{
    // Writes a small ANSI registry file around the given key text and returns its path.
    auto written = [this](const std::string& name, const std::string& text) {
        std::string path = m_host.m_folder.PathOf(name);
        EXPECT_TRUE(WriteWholeFile(path, "REGEDIT4\r\n\r\n" + text + "\r\n"));
        return path;
    };
    const std::wstring strSource = Widen(kSourceIdentity), strTarget = Widen(kTargetIdentity);

    // An identity's own accounts: one import, below the target identity; values as they were.
    const std::string accounts = std::string("[HKEY_CURRENT_USER\\Identities\\") + kSourceIdentity +
                                 "\\Software\\Microsoft\\Internet Account Manager\\Accounts\\Zelvo10]\r\n"
                                 "\"Account Name\"=\"identity account\"\r\n"
                                 "\"Key\"=\"HKEY_CURRENT_USER\\\\Software\\\\Microsoft\\\\Internet Account Manager\"\r\n";
    // Unlike code10.reg, whose accounts lie under the shared key and are imported twice, this key
    // already lies below the source identity, so its GUID is exchanged and one import is enough.
    Restore(written("OEAccounts1.reg", accounts), 10, kSourceIdentity, kTargetIdentity);
    std::wstring strAccount = L"Software\\Microsoft\\Internet Account Manager\\Accounts\\Zelvo10";
    EXPECT_EQ(L"identity account", TextOf(L"Identities\\" + strTarget + L"\\" + strAccount, L"Account Name"));
    // The data looks like the shared accounts key but is a value, so it must not be moved below
    // the identity.
    EXPECT_EQ(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager",
              TextOf(L"Identities\\" + strTarget + L"\\" + strAccount, L"Key"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Identities\\" + strSource));
    // Putting the target in front of a key that already names an identity would nest one
    // Identities key in another.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Identities\\" + strTarget + L"\\Identities"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, strAccount));

    // Without a target identity nothing is rewritten: the GUID stays in every key.
    Restore(Restored("code16.reg"), 16, kSourceIdentity, "");
    std::wstring strRules = L"Identities\\" + strSource + L"\\Software\\Zelvo-Test\\Code16\\Rules";
    EXPECT_EQ(strSource, TextOf(strRules, L"Owner"));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Identities\\" + strSource).c_str());

    // MSN settings: below the restoring user's key, or the backed-up user's when this machine has
    // no MSN user; the old machine's store folder is cleared either way; values stay.
    ScopedKey msnKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\MSN6");
    const std::wstring strUsers = L"Software\\Microsoft\\MSN6\\Users\\";
    const std::wstring strMail = L"\\MSMail\\Software\\Microsoft\\MSMail\\1.0";
    const std::string settings = "[HKEY_CURRENT_USER\\Software\\Microsoft\\MSN6\\Users\\old@example.org\\MSMail\\Software"
                                 "\\Microsoft\\MSMail\\1.0]\r\n\"Store Root\"=\"C:\\\\old\\\\store\"\r\n"
                                 "\"Signature\"=\"sent by old@example.org\"\r\n";
    Restore(written("MSNSettings.reg", settings), 74, "old@example.org|{1}", "new@example.org|{2}");
    EXPECT_EQ(L"sent by old@example.org", TextOf(strUsers + L"new@example.org" + strMail, L"Signature"));
    EXPECT_EQ(L"<none>", TextOf(strUsers + L"new@example.org" + strMail, L"Store Root"));
    // Must be checked before the next restore, which creates the old user's key on purpose.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, strUsers + L"old@example.org"));
    // The file is written afresh, because a restore may have changed it. With an empty target the
    // user's name stays in the key, yet "Store Root" is still dropped.
    Restore(written("MSNSettings.reg", settings), 74, "old@example.org|{1}", "");
    EXPECT_EQ(L"sent by old@example.org", TextOf(strUsers + L"old@example.org" + strMail, L"Signature"));
    EXPECT_EQ(L"<none>", TextOf(strUsers + L"old@example.org" + strMail, L"Store Root"));
}
