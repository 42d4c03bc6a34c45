/*
 * Checks how CSettings keeps the program's settings in the registry and registers its file type.
 * Load reads the values below the Main key; if one is missing or has the wrong type, it resets all
 * of them to defaults and writes them back. SettingsTest gives each object a test key, changes
 * values through Save or straight through CRegistry, loads again and looks at the members. Stored
 * values are also read through a regedit export, which does not depend on the code under test.
 * FileTypeTest does the same for the association of ".zbm", with a test key in the place of the
 * classes root.
 */
#include "foundation/Settings.h"

#include "classlib/Registry.h"
#include "classlib/tests/RegistryTestSupport.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <string>
#include <time.h>

#include <gtest/gtest.h>

namespace {

// A text as regedit writes it inside quotes.
std::string RegText(const std::string& text)
{
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '\\' || ch == '"')
            quoted += '\\';
        quoted += ch;
    }
    return quoted + "\"";
}

// Regedit writes a number as eight lower-case hex digits: 640 gives "dword:00000280", and -1
// passed as a DWORD gives "dword:ffffffff".
std::string Dword(DWORD value)
{
    char text[32];
    snprintf(text, sizeof(text), "dword:%08lx", (unsigned long)value);
    return text;
}

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest() : m_key("Settings") {}

    // CSettings gets the parent key and keeps its values in Main below it, so tests that change a
    // stored value directly must open this subkey.
    std::string MainKey() const { return m_key.SubKey() + "\\Main"; }

    // Returns the stored values by name in regedit's notation, so a comparison covers the type as
    // well as the content. A failed export gives an empty map.
    std::map<std::string, std::string> ExportMain()
    {
        // An earlier export is deleted first, so its values cannot be taken for those of this
        // call.
        std::string file = m_folder.PathOf("main.reg");
        ::DeleteFileA(file.c_str());
        if (!RunRegedit("/e \"" + file + "\" \"HKEY_CURRENT_USER\\" + MainKey() + "\""))
            return {};
        return ExportedValues(ExportedText(m_folder.ReadBytes("main.reg")), "HKEY_CURRENT_USER\\" + MainKey());
    }

    // Opens the key without creating it, so a Load must have written the settings before.
    void WriteNumber(const char* name, int value)
    {
        CRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, MainKey().c_str(), KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.Write(name, value));
    }

    TestRegistryKey m_key;
    TempFolder m_folder;
};

TEST_F(SettingsTest, FirstLoadWritesEveryValueWithItsDefault)
{
    CSettings settings(m_key.SubKey().c_str());
    // Taken before Load, and again after it, to bracket the time that the reset stores.
    time_t before = time(nullptr);
    ASSERT_TRUE(settings.Load());

    std::map<std::string, std::string> values = ExportMain();
    const std::string folder = TestProgramFolder();
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // Every value that does not depend on the clock, in regedit's notation. The priority
    // 0xFFFFFFFF is -1 as a signed number, and the sound files lie below the program folder.
    const std::map<std::string, std::string> expected = {
        {"Module Path", RegText(folder)},
        {"Module EXE Path", RegText(folder + "\\foundation_tests.exe")},
        {"Position x1", Dword(60)}, {"Position y1", Dword(60)}, {"Position x2", Dword(640)},
        {"Position y2", Dword(480)}, {"Priority", Dword(0xFFFFFFFF)}, {"ComLevel", Dword(6)}, {"SmaLevel", Dword(1)},
        {"TempLevel", RegText(std::string(temp) + "ZBackupTempDir")}, {"ResFileType", Dword(0)},
        {"ResLocationType", Dword(0)}, {"ResLocation", RegText("C:\\")}, {"R_O2_Rename", Dword(1)},
        {"R_Wab_Save", Dword(1)}, {"BComplete", Dword(1)}, {"Quitb", Dword(0)}, {"WData", Dword(0)},
        {"Reg_Ext", Dword(1)}, {"ShowCDRW", Dword(1)}, {"EudoraStorePath", RegText("")}, {"ExShortCuts", Dword(1)},
        {"VerifyT", Dword(1)}, {"P_ShowBackupLog", Dword(0)}, {"P_OERENAME", Dword(0)}, {"P_ShowLog_R", Dword(0)},
        {"ShowO2000Note", Dword(1)}, {"Upgrade", Dword(1)}, {"Layout", Dword(0)}, {"RunT", Dword(0)},
        {"ShowHiddenFolders", Dword(1)}, {"CDWXP_FinalizeDisc", Dword(0)}, {"CDWXP_IncludeJoliet", Dword(1)},
        {"CDWXP_CacheImage", Dword(1)}, {"CDWXP_UseBurnProof", Dword(1)}, {"CDWXP_ImportSessions", Dword(1)},
        {"CDWXP_ImportSessionsR", Dword(1)}, {"CDWXP_CheckTempSize", Dword(1)}, {"QOXWithoutClose", Dword(0)},
        {"BOLWithoutClose", Dword(0)}, {"TempType", Dword(0)}, {"TempAuto", RegText("")}, {"SMTPServer", RegText("")},
        {"SMTPPort", Dword(25)}, {"SMTPFrom", RegText("")}, {"SMTPTo", RegText("")}, {"SMTPSubject", RegText("")},
        {"SMTPEnable", Dword(0)}, {"SMTPAttach", Dword(1)}, {"PSTLocationR", RegText("")}, {"NoCDCheck", Dword(1)},
        {"EnableCacheLog", Dword(1)}, {"HidePrograms", Dword(1)},
        {"Sound1", RegText(folder + "\\Sounds\\confirm.wav")}, {"Sound2", RegText(folder + "\\Sounds\\changedisk.wav")},
        {"Sound3", RegText(folder + "\\Sounds\\finishbackup.wav")}, {"Sound4", RegText(folder + "\\Sounds\\finishtest.wav")},
        {"Sound5", RegText(folder + "\\Sounds\\Error.WAV")}, {"ESound1", Dword(1)}, {"ESound2", Dword(1)},
        {"ESound3", Dword(1)}, {"ESound4", Dword(0)}, {"ESound5", Dword(1)}, {"EnableSound", Dword(1)},
        {"SmtpAuthName", RegText("")}, {"SmtpAuthPass", RegText("")}, {"SmtpAuthType", Dword(0)}, {"EraseCD", Dword(1)},
        {"ShowTip1", Dword(1)}, {"AutoExclude", Dword(1)},
    };
    // The dates and times of the moment of the reset are checked on their own.
    const char* timed[] = {"LTDay", "LTMonth", "LTYear", "LTLong", "LastUpdateTime"};
    // The size must be compared before the loops below, because values[name] adds an empty entry
    // for a name that is not there. The 5 are the timed names, so an unexpected extra value fails
    // here.
    EXPECT_EQ(expected.size() + 5, values.size());
    for (const auto& value : expected)
        EXPECT_EQ(value.second, values[value.first]) << value.first;
    // The text must begin with "dword:". A missing name gives an empty text, where find returns
    // npos and the check fails.
    for (const char* name : timed)
        EXPECT_EQ(0u, values[name].find("dword:")) << name;

    time_t after = time(nullptr);
    EXPECT_GE(settings.m_dwLTLong, (DWORD)before);
    EXPECT_LE(settings.m_dwLTLong, (DWORD)after);
    EXPECT_EQ(Dword(settings.m_dwLTLong), values["LTLong"]);
    // The stored month counts from 1 and the year is the full one, while tm_mon counts from 0 and
    // tm_year from 1900.
    const struct tm* today = localtime(&after);
    EXPECT_EQ(Dword(today->tm_mday), values["LTDay"]);
    EXPECT_EQ(Dword(today->tm_mon + 1), values["LTMonth"]);
    EXPECT_EQ(Dword(today->tm_year + 1900), values["LTYear"]);

    CRegistry preferences(HKEY_CURRENT_USER);
    // Load must have made the Preferences key as well, beside Main.
    EXPECT_TRUE(preferences.VerifyKey(HKEY_CURRENT_USER, (m_key.SubKey() + "\\Preferences").c_str(), KEY_READ));
}

TEST_F(SettingsTest, OneMissingValueResetsThemAll)
{
    {
        CSettings settings(m_key.SubKey().c_str());
        settings.Load();
        // Three values away from their defaults, so that a reset can be told from a plain load.
        settings.m_nPositionX2 = 800;
        settings.m_strSMTPServer = "mail.zelvo.test";
        settings.m_nRunT = 7;
        settings.Save();
    }
    // Shows that the changed values survive while all values are present, so the reset further
    // down comes from the deleted one.
    CSettings kept(m_key.SubKey().c_str());
    kept.Load();
    EXPECT_EQ(800, kept.m_nPositionX2);
    EXPECT_EQ("mail.zelvo.test", kept.m_strSMTPServer);

    {
        CRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, MainKey().c_str(), KEY_ALL_ACCESS));
        // Only the port is deleted; the three changed values are still stored when the next Load
        // runs.
        ASSERT_TRUE(reg.DeleteValue("SMTPPort"));
    }
    CSettings reset(m_key.SubKey().c_str());
    reset.Load();
    EXPECT_EQ(640, reset.m_nPositionX2);
    EXPECT_EQ("", reset.m_strSMTPServer);
    EXPECT_EQ(0, reset.m_nRunT);
    EXPECT_EQ(25, reset.m_nSMTPPort);

    // The defaults must also be back in the registry, not just in the members, or the next Load
    // would find the port missing again.
    std::map<std::string, std::string> values = ExportMain();
    EXPECT_EQ(Dword(25), values["SMTPPort"]);
    EXPECT_EQ(Dword(640), values["Position x2"]);
    EXPECT_EQ(RegText(""), values["SMTPServer"]);
    EXPECT_EQ(Dword(0), values["RunT"]);
}

TEST_F(SettingsTest, ValueOfTheWrongTypeResetsThemAll)
{
    {
        CSettings settings(m_key.SubKey().c_str());
        settings.Load();
        settings.m_nComLevel = 9;
        settings.Save();
    }
    {
        CRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.Open(HKEY_CURRENT_USER, MainKey().c_str(), KEY_ALL_ACCESS));
        // Stores a number where Load expects a text. The value exists, so only a check of its type
        // can notice it.
        ASSERT_TRUE(reg.Write("SMTPServer", 5));
    }
    CSettings settings(m_key.SubKey().c_str());
    settings.Load();
    // The 9 saved before was intact, yet the default 6 comes back: one bad value discards the good
    // ones too.
    EXPECT_EQ(6, settings.m_nComLevel);
    EXPECT_EQ(RegText(""), ExportMain()["SMTPServer"]);
}

TEST_F(SettingsTest, LoadKeepsTheWindowOnTheScreenAndForgetsThePriority)
{
    {
        CSettings settings(m_key.SubKey().c_str());
        settings.Load();
    }
    // One coordinate is too far to the right and the other is negative, to cover both ends of the
    // range.
    WriteNumber("Position x1", 5000);
    WriteNumber("Position y1", -3);
    WriteNumber("Priority", 2);

    CSettings settings(m_key.SubKey().c_str());
    settings.Load();
    // 50 and not the default 60, so the position was corrected and the settings were not reset.
    EXPECT_EQ(50, settings.m_nPositionX1);
    EXPECT_EQ(50, settings.m_nPositionY1);
    // The stored 2 is ignored: Load sets the priority to -1 whatever the registry holds.
    EXPECT_EQ(-1, settings.m_nPriority);
    std::map<std::string, std::string> values = ExportMain();
    // The corrected position is stored during Load itself; the test makes no call to Save.
    EXPECT_EQ(Dword(50), values["Position x1"]);
    EXPECT_EQ(Dword(50), values["Position y1"]);
}

TEST_F(SettingsTest, WindowOnTheScreenStays)
{
    CSettings settings(m_key.SubKey().c_str());
    // 40 pixels from the right edge and exactly 0 at the top are still accepted. CheckWindowPos is
    // called directly, without a Load.
    settings.m_nPositionX1 = ::GetSystemMetrics(SM_CXSCREEN) - 40;
    settings.m_nPositionY1 = 0;
    settings.CheckWindowPos();
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN) - 40, settings.m_nPositionX1);
    EXPECT_EQ(0, settings.m_nPositionY1);
}

TEST_F(SettingsTest, TextsOfAnyLengthSurviveSaveAndLoad)
{
    // 70,000 characters are more than a 16-bit length can hold, and the second text has one
    // character more than 200, so a fixed buffer of either size would cut them.
    const CString longest(std::string(70000, 's').c_str());
    const CString past200(std::string(201, 'e').c_str());
    {
        CSettings settings(m_key.SubKey().c_str());
        settings.Load();
        settings.m_strSMTPSubject = longest;
        settings.m_strEudoraStorePath = past200;
        // A per cent sign, a quote and a backslash, which would change if the text were used as a
        // format or escaped on the way.
        settings.m_strSmtpAuthPass = "pa%ss\"w\\rd";
        settings.Save();
    }
    CSettings settings(m_key.SubKey().c_str());
    settings.Load();
    EXPECT_EQ(longest, settings.m_strSMTPSubject);
    EXPECT_EQ(past200, settings.m_strEudoraStorePath);
    EXPECT_EQ("pa%ss\"w\\rd", settings.m_strSmtpAuthPass);
}

TEST_F(SettingsTest, ProgramPathsComeFromTheAppPathsKey)
{
    TestRegistryKey appPaths("AppPaths");
    std::string subKey = appPaths.SubKey();
    {
        // The program paths are read from HKEY_LOCAL_MACHINE, so the test needs the right to write
        // there.
        CRegistry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.CreateKey(HKEY_LOCAL_MACHINE, subKey.c_str()));
        // "Path" supplies the program folder and the unnamed value the full path of the
        // executable.
        reg.Write("Path", "C:\\Program Files\\Zelvo");
        reg.Write("", "C:\\Program Files\\Zelvo\\Vaultra4.exe");
    }
    CSettings settings(m_key.SubKey().c_str());
    // Must be set before Load, which otherwise looks under the key of the installed program.
    settings.m_strAppPathsKey = subKey.c_str();
    settings.Load();
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, subKey.c_str());
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelvo-Test");

    EXPECT_EQ("C:\\Program Files\\Zelvo", settings.m_strModulePath);
    EXPECT_EQ("C:\\Program Files\\Zelvo\\Vaultra4.exe", settings.m_strModuleExePath);
    // The default sound paths are built from the folder found in the registry, so Load must read
    // the program paths before it sets the defaults.
    EXPECT_EQ("C:\\Program Files\\Zelvo\\Sounds\\confirm.wav", settings.m_strSound1);
}

TEST(Settings, KeysOfTheProgram)
{
    // Without an argument the object uses the program's own keys. Load is not called, and only the
    // names of the keys are compared.
    CSettings settings;
    EXPECT_EQ("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vaultra4.exe", settings.m_strAppPathsKey);
    EXPECT_EQ("SOFTWARE\\Zelvo-Soft\\Vaultra4\\Main", settings.m_strMainKey);
    EXPECT_EQ("SOFTWARE\\Zelvo-Soft\\Vaultra4\\Preferences", settings.m_strPreferencesKey);
    EXPECT_EQ("SOFTWARE\\Zelvo-Soft\\Vaultra4\\Files", settings.m_strFilesKey);
    EXPECT_EQ("SOFTWARE\\Zelvo-Soft\\Vaultra4\\Schedule", settings.m_strScheduleKey);
}

class FileTypeTest : public ::testing::Test
{
protected:
    // The test key takes the place of HKEY_CLASSES_ROOT, as RegisterFileType works below the key
    // it is given. The executable path is set directly, since these tests call no Load.
    FileTypeTest() : m_key("Classes"), m_reg(HKEY_CURRENT_USER)
    {
        m_reg.CreateKey(HKEY_CURRENT_USER, m_key.SubKey().c_str());
        m_settings.m_strModuleExePath = "C:\\Zelvo\\Vaultra.exe";
    }

    // Reads a value below the test key; without a name it reads the key's unnamed value.
    CString DefaultOf(const char* subKey, const char* name = "")
    {
        CRegistry reg(m_reg.GetKey());
        // This text stays if the key cannot be opened or the value is not there, which keeps a
        // missing value apart from an empty one.
        CString text = "<missing>";
        if (reg.Open(m_reg.GetKey(), subKey, KEY_READ))
            reg.Read(name, text);
        return text;
    }

    TestRegistryKey m_key;
    CRegistry m_reg;
    CSettings m_settings;
};

TEST_F(FileTypeTest, NewAssociation)
{
    m_settings.RegisterFileType(m_reg.GetKey());
    EXPECT_EQ("ZBMFile", DefaultOf(".zbm"));
    // Nothing was registered before, so there is no earlier type to keep and "Old" must not
    // appear.
    EXPECT_EQ("<missing>", DefaultOf(".zbm", "Old"));
    EXPECT_EQ("", DefaultOf("ZBMFile"));
    EXPECT_EQ("C:\\Zelvo\\Vaultra.exe,0", DefaultOf("ZBMFile\\DefaultIcon"));
    // "%1" is where the shell puts the path of the file that was opened.
    EXPECT_EQ("C:\\Zelvo\\Vaultra.exe %1", DefaultOf("ZBMFile\\shell\\open\\Command"));
}

TEST_F(FileTypeTest, AnotherProgramsTypeIsKeptInOld)
{
    {
        CRegistry reg(m_reg.GetKey());
        // Another program's association must be in place before RegisterFileType runs, because
        // only then is there something to move to "Old".
        ASSERT_TRUE(reg.CreateKey(m_reg.GetKey(), ".zbm"));
        ASSERT_TRUE(reg.Write("", "OtherApp.Backup"));
    }
    m_settings.RegisterFileType(m_reg.GetKey());
    EXPECT_EQ("ZBMFile", DefaultOf(".zbm"));
    EXPECT_EQ("OtherApp.Backup", DefaultOf(".zbm", "Old"));

    // A second run leaves "Old" and an existing type key as they stand.
    {
        CRegistry reg(m_reg.GetKey());
        ASSERT_TRUE(reg.CreateKey(m_reg.GetKey(), "ZBMFile\\DefaultIcon"));
        ASSERT_TRUE(reg.Write("", "custom.ico"));
    }
    // A different path makes a rewrite visible: the open command must still name C:\Zelvo
    // afterwards.
    m_settings.m_strModuleExePath = "D:\\Moved\\Vaultra.exe";
    m_settings.RegisterFileType(m_reg.GetKey());
    // By now ".zbm" holds "ZBMFile". Saving that as the earlier type would lose the other
    // program's name.
    EXPECT_EQ("OtherApp.Backup", DefaultOf(".zbm", "Old"));
    EXPECT_EQ("custom.ico", DefaultOf("ZBMFile\\DefaultIcon"));
    EXPECT_EQ("C:\\Zelvo\\Vaultra.exe %1", DefaultOf("ZBMFile\\shell\\open\\Command"));
}

}
