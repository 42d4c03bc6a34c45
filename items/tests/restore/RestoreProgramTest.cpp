// The tests' tiny program installed and backed up in the tests' environment, then restored in a
// fresh one of another user into a folder chosen there: its files byte for byte, its settings key
// as the system's `reg export` gives it with the source's folder turned into the new one, its
// configuration file, INI value, shortcut and component registration, one record of the restore;
// then removed there again with nothing beside it.
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "items/tests/ProgramTestSupport.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/testkit/TestFiles.h"

#include <shlobj.h>

using namespace ProgramTest;
using namespace RestoreTest;

namespace {

const char* const kProgramFiles[] = {"Tiny.exe", "TinyServer.dll", "Plugins\\plugin.dat"};

std::string SettingsKeyName()
{
    return std::string("HKEY_CURRENT_USER\\") + kSettingsKey;
}

// A path as a registry export writes it inside a text value.
std::string Escaped(const std::string& path)
{
    std::string escaped;
    for (char ch : path)
        escaped += ch == '\\' ? "\\\\" : std::string(1, ch);
    return escaped;
}

class RestoreSourceProgram : public ProgramsFixture
{
protected:
    std::string BackupFolder() const override { return SharePath("program"); }
};

TEST_F(RestoreSourceProgram, InstalledByItsSetupAndBackedUp)
{
    ASSERT_NO_FATAL_FAILURE(Install());
    CreateFolderPath(SharePath("program\\files\\Plugins").c_str());
    for (const char* pszName : kProgramFiles)
        ASSERT_TRUE(::CopyFileA(m_install.PathOf(pszName).c_str(), SharePath(std::string("program\\files\\") + pszName).c_str(),
                                FALSE)) << pszName;
    ASSERT_TRUE(ExportRegistryKey(SettingsKeyName(), SharePath("program\\settings-source.reg")));
    ASSERT_TRUE(SaveTexts(SharePath("program\\source.txt"), {{"folder", m_install.Path()}}));
    ASSERT_NO_FATAL_FAILURE(ChooseTiny());
    EngineTest::JobRun run;
    ASSERT_NO_FATAL_FAILURE(BackUp(run));
}

class RestoreTargetProgram : public ProgramsFixture
{
};

TEST_F(RestoreTargetProgram, ComesBackIntoAChosenFolderAndGoesAgainAlone)
{
    const std::string source = LoadTexts(SharePath("program\\source.txt"))["folder"];
    ASSERT_FALSE(source.empty());
    // A fresh system of another user: nothing of the program, no record of restores.
    ASSERT_FALSE(ItemsTest::KeyExists(HKEY_CURRENT_USER, ItemsTest::Widen(kSettingsKey)));
    ASSERT_FALSE(IsExistingFolder(m_configFolder.c_str()));
    ASSERT_FALSE(IsExistingFile(GetCurrentJob().GetRestoreInfoFile()));

    RegistryEditorRuns recorder;
    ASSERT_NO_FATAL_FAILURE(Restore(SharePath("program\\Programs.zbm"), m_install.Path()));

    for (const char* pszName : kProgramFiles) {
        std::string stored = ReadWholeFile(SharePath(std::string("program\\files\\") + pszName));
        ASSERT_FALSE(stored.empty()) << pszName;
        EXPECT_TRUE(ReadWholeFile(m_install.PathOf(pszName)) == stored) << pszName;
    }
    EXPECT_EQ("[Tiny]\r\nfolder=" + m_install.Path() + "\r\n", ReadWholeFile(m_configFolder + "\\tiny.cfg"));
    // The key as the system exports it: the source's, its folder turned into this one.
    ASSERT_TRUE(ExportRegistryKey(SettingsKeyName(), SharePath("program\\settings-target.reg")));
    std::string expected = RegFileText(ReadWholeFile(SharePath("program\\settings-source.reg")));
    size_t nAt = expected.find(Escaped(source));
    ASSERT_NE(std::string::npos, nAt) << expected;
    expected.replace(nAt, Escaped(source).size(), Escaped(m_install.Path()));
    EXPECT_EQ(expected, RegFileText(ReadWholeFile(SharePath("program\\settings-target.reg"))));

    char szMode[32] = "";
    ::GetPrivateProfileStringA("Options", "Mode", "", szMode, sizeof(szMode), m_install.PathOf("tiny.ini").c_str());
    EXPECT_STREQ("fast", szMode);
    EXPECT_EQ(m_install.PathOf("Tiny.exe"), ShortcutTarget(m_install.PathOf("Tiny Program.lnk")));
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].strTarget.Find("regsvr32.exe"));
    EXPECT_STREQ(("-s \"" + m_install.PathOf("TinyServer.dll") + "\"").c_str(), calls[0].strParameters);
    COwnedObArray restored;
    ASSERT_TRUE(CProgramsItem::ReadRestoredPrograms(restored));
    ASSERT_EQ(1, restored.GetSize());
    const CDataApplicationObject& recorded = *static_cast<CDataApplicationObject*>(restored[0]);
    EXPECT_STREQ("Tiny Program", recorded.m_strName);
    EXPECT_STREQ(m_install.Path().c_str(), recorded.m_strInstallFolder);

    // Beside the program: a sibling folder, a sibling key, another file in its settings folder.
    const std::string sibling = m_install.Path() + "-sibling";
    ::CreateDirectoryA(sibling.c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(sibling + "\\keep.txt", "keep"));
    ItemsTest::SetValue(HKEY_CURRENT_USER, ItemsTest::Widen(kSettingsRoot) + L"\\Other", L"Keep", REG_SZ,
                        ItemsTest::WideBytes(L"keep"));
    ASSERT_TRUE(WriteWholeFile(m_configFolder + "\\other.cfg", "other"));
    ASSERT_TRUE(RowProgram(0)->RemoveProgramData());
    EXPECT_FALSE(IsExistingFolder(m_install.Path().c_str()));
    EXPECT_FALSE(IsExistingFile((m_configFolder + "\\tiny.cfg").c_str()));
    EXPECT_FALSE(ItemsTest::KeyExists(HKEY_CURRENT_USER, ItemsTest::Widen(kSettingsKey)));
    EXPECT_EQ("keep", ReadWholeFile(sibling + "\\keep.txt"));
    EXPECT_EQ(1u, ItemsTest::ReadValues(HKEY_CURRENT_USER, ItemsTest::Widen(kSettingsRoot) + L"\\Other").size());
    EXPECT_EQ("other", ReadWholeFile(m_configFolder + "\\other.cfg"));
    DeleteTree(sibling.c_str(), TRUE, TRUE);
}

}  // namespace
