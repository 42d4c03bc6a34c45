// What the engine gives when the registry editor cannot start, a key is missing or the folder
// cannot be written: an empty path and the reason in the run log.
#include "classlib/tests/RegistryTestSupport.h"
#include "engine/PathChecks.h"
#include "items/RegFileItem.h"
#include "items/RegKeyEntry.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/SystemActionsRecorder.h"

#include <gtest/gtest.h>

using namespace ItemsTest;

namespace {

// Drives the export calls into one failure at a time: a launch that is refused, a key that is
// absent, a folder that cannot exist. The fixture stores one value under the test key first, so
// that the key itself is never the cause unless a test names a missing one. The last test is the
// counterpart, where an unusual but valid folder has to work.
class RegFileErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetValue(HKEY_CURRENT_USER, Widen(m_key.SubKey()), L"v", REG_SZ, WideBytes(L"x"));
    }

    TestRegistryKey m_key{"RegFileError"};
    TempFolder m_folder;
    TestHost m_host;
    RunLogCapture m_log;
};

TEST_F(RegFileErrorTest, RegistryEditorThatCannotStart)
{
    SystemActionsRecorder recorder;
    // With the recorder in place the launch is only noted and reported as failed, so no registry
    // editor runs.
    recorder.m_bSucceed = FALSE;
    CRegFileItem item("key.reg", m_key.FullName().c_str(), m_folder.Path().c_str());
    EXPECT_EQ("", std::string((LPCSTR)item.ExportKeys(TRUE, FALSE)));
    EXPECT_EQ("", std::string((LPCSTR)item.WriteRegistryFileToTemp()));
    COwnedObArray keys;
    keys.Add(new CRegKeyEntry(m_key.FullName().c_str(), TRUE));
    item.SetKeyList(&keys);
    EXPECT_EQ("", std::string((LPCSTR)item.WriteKeysToFile(TRUE)));

    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    // One launch for each of the three calls above, the list holding a single key. A failed launch
    // is therefore not tried again.
    ASSERT_EQ(3u, calls.size());
    // The target is quoted: a folder with a blank would otherwise lose the export.
    EXPECT_EQ("regedit -e \"" + m_folder.PathOf("key.reg") + "\" \"" + m_key.FullName() + "\"", (LPCSTR)calls[0].strTarget);
    EXPECT_TRUE(m_log.Contains("Cant Start Regedit Porcess"));
    EXPECT_TRUE(m_log.Contains("Failed to add Reg key to array Function = " + m_key.FullName()));
    EXPECT_FALSE(IsExistingFile(m_folder.PathOf("key.reg").c_str()));
}

TEST_F(RegFileErrorTest, MissingKey)
{
    std::string missing = m_key.FullName() + "\\Missing";
    CRegFileItem item("missing.reg", missing.c_str(), m_folder.Path().c_str());
    EXPECT_EQ("", std::string((LPCSTR)item.ExportKeys(TRUE, TRUE)));
    // Here the editor does start, so the failure shows only in the file it did not produce.
    EXPECT_TRUE(m_log.Contains("The registry editor wrote nothing for the key : " + missing));
    COwnedObArray keys;
    keys.Add(new CRegKeyEntry(missing.c_str(), TRUE));
    item.SetKeyList(&keys);
    // A list whose sole key is missing gives no path at all, rather than a file with just the
    // header.
    EXPECT_EQ("", std::string((LPCSTR)item.WriteKeysToFile(TRUE)));
}

TEST_F(RegFileErrorTest, FolderThatCannotBeWritten)
{
    // A folder below a file can never be made or written.
    m_folder.WriteBytes("file", "a file, not a folder");
    std::string folder = m_folder.PathOf("file\\sub");
    CRegFileItem item("key.reg", m_key.FullName().c_str(), folder.c_str());
    EXPECT_EQ("", std::string((LPCSTR)item.ExportKeys(TRUE, FALSE)));
    // The editor's export and the own writer must both fail with an empty path.
    EXPECT_EQ("", std::string((LPCSTR)item.ExportKeys(FALSE, FALSE)));
    EXPECT_TRUE(m_log.Contains("Failed  Open File : " + folder + "\\key.reg"));
    COwnedObArray keys;
    keys.Add(new CRegKeyEntry(m_key.FullName().c_str(), FALSE));
    item.SetKeyList(&keys);
    EXPECT_EQ("", std::string((LPCSTR)item.WriteKeysToFile(TRUE)));
}

TEST_F(RegFileErrorTest, FolderWithBlanks)
{
    m_folder.MakeFolder("with blanks");
    CRegFileItem item("key.reg", m_key.FullName().c_str(), m_folder.PathOf("with blanks").c_str());
    // The second TRUE asks for the conversion, so the REGEDIT4 start checked below shows that both
    // the export and the rewriting coped with the blanks in the path.
    EXPECT_EQ(m_folder.PathOf("with blanks\\key.reg"), (LPCSTR)item.ExportKeys(TRUE, TRUE));
    EXPECT_EQ("REGEDIT4\r\n", m_folder.ReadBytes("with blanks\\key.reg").substr(0, 10));
}

}  // namespace
