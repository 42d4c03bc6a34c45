/*
 * Checks how a command line is sorted into nothing, a path to open, or switches. Take stores the
 * text in a buffer shared by all running instances, and Resolve then decides the kind, keeps a
 * path for this instance and leaves the buffer holding that path or nothing. One test starts this
 * program again as a second instance to show that the buffer is overwritten while the first
 * instance's own path stays.
 */
#include "foundation/StartArgument.h"

#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Limits the wait, so that a child that hangs gives a failed test and not a run that stops here.
const DWORD kChildWaitMs = 60000;

// Runs this test program again with one test of its own; the child's exit code.
DWORD RunChildTest(const char* testName)
{
    // The program path is quoted because it may contain blanks. The child's test is marked as
    // disabled to keep it out of normal runs, so it has to be allowed explicitly.
    std::string commandLine =
        "\"" + TestProgramPath() + "\" --gtest_also_run_disabled_tests --gtest_filter=" + testName;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // The command line is passed as a writable buffer, which CreateProcess asks for.
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start " << commandLine << ": error " << ::GetLastError();
        return (DWORD)-1;
    }
    // Stays -1 when the wait times out, so the caller's comparison with 0 fails.
    DWORD exitCode = (DWORD)-1;
    if (::WaitForSingleObject(process.hProcess, kChildWaitMs) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return exitCode;
}

class StartArgumentTest : public ::testing::Test
{
protected:
    StartArgumentTest()
    {
        // Monday.zbm and Volumes exist, Tuesday.zbm does not; the table below uses this to tell an
        // existing path from a missing one.
        m_folder.WriteBytes("Monday.zbm", "backup");
        m_folder.MakeFolder("Volumes");
    }

    TempFolder m_folder;
};

TEST_F(StartArgumentTest, ArgumentsAreReadAsAPathOrAsSwitches)
{
    const std::string backup = m_folder.PathOf("Monday.zbm");
    const std::string volumes = m_folder.PathOf("Volumes");
    // A path must fill the whole argument, apart from quotes and outer blanks, and must exist. A
    // missing main.zbm still counts, in any letter case, if its path is complete and it lies in a
    // folder below the root: "C:\main.zbm" and "Set\main.zbm" are switches.
    const struct
    {
        std::string arguments;
        CStartArgument::Kind kind;
        std::string path;   // kept for the main dialog, and left in the shared buffer
    } cases[] = {
        {"", CStartArgument::kindNone, ""},
        {"   ", CStartArgument::kindNone, ""},
        {"\"" + backup + "\"", CStartArgument::kindPath, backup},
        {backup, CStartArgument::kindPath, backup},
        {" \"" + backup + "\"  ", CStartArgument::kindPath, backup},
        {"\"" + volumes + "\"", CStartArgument::kindPath, volumes},
        {"-e -job \"Nightly\"", CStartArgument::kindSwitches, ""},
        {"\"" + m_folder.PathOf("Tuesday.zbm") + "\"", CStartArgument::kindSwitches, ""},
        {"\"\"", CStartArgument::kindSwitches, ""},
        {"\"" + backup + "\" -e", CStartArgument::kindSwitches, ""},
        // A folder's main.zbm that is not there: the window that opens it may put it back.
        {"\"" + m_folder.PathOf("Set\\main.zbm") + "\"", CStartArgument::kindPath, m_folder.PathOf("Set\\main.zbm")},
        {m_folder.PathOf("Set\\MAIN.ZBM"), CStartArgument::kindPath, m_folder.PathOf("Set\\MAIN.ZBM")},
        {"\\\\server\\share\\Set\\main.zbm", CStartArgument::kindPath, "\\\\server\\share\\Set\\main.zbm"},
        {"\"" + m_folder.PathOf("Set\\main.zbm") + "\" -e", CStartArgument::kindSwitches, ""},
        {"-e -job \"" + m_folder.PathOf("Set\\main.zbm") + "\"", CStartArgument::kindSwitches, ""},
        {"Set\\main.zbm", CStartArgument::kindSwitches, ""},
        {"C:\\main.zbm", CStartArgument::kindSwitches, ""},
        {m_folder.PathOf("Set\\main.zbm.txt"), CStartArgument::kindSwitches, ""},
    };
    for (const auto& c : cases) {
        // Each row gets a new object, but the shared buffer carries over, so Take has to replace
        // what the row before left.
        CStartArgument argument;
        argument.Take(c.arguments.c_str());
        EXPECT_EQ(c.kind, argument.Resolve()) << c.arguments;
        EXPECT_EQ(c.path, (LPCSTR)argument.GetPath()) << c.arguments;
        EXPECT_EQ(c.path, std::string(CStartArgument::ReadShared())) << c.arguments;
    }
}

TEST_F(StartArgumentTest, ALongCommandLineIsCutToTheSharedBufferAndNeverTakenForAPath)
{
    // A folder that exists and whose name is the first 263 characters of a longer argument.
    std::string name = m_folder.Path() + "\\";
    while (name.size() < 180)
        name += "d";
    ASSERT_TRUE(::CreateDirectoryA(name.c_str(), nullptr));
    // Blanks fill the text up to the cut and the x's come after it. With a 180 character name that
    // is 83 blanks, then 300 x's that are lost. What is left would pass for an existing folder
    // once trimmed, so Resolve has to notice that the text was cut.
    std::string arguments = name + std::string(CStartArgument::kSharedSize - 1 - name.size(), ' ');
    arguments += std::string(300, 'x');
    const std::string cut = arguments.substr(0, CStartArgument::kSharedSize - 1);

    CStartArgument argument;
    argument.Take(arguments.c_str());
    // Read before Resolve, which empties the buffer when the argument is not a path.
    EXPECT_EQ(cut, std::string(CStartArgument::ReadShared()));
    EXPECT_EQ(CStartArgument::kindSwitches, argument.Resolve());
    EXPECT_EQ("", std::string(argument.GetPath()));
    EXPECT_EQ("", std::string(CStartArgument::ReadShared()));
    ::RemoveDirectoryA(name.c_str());
}

TEST_F(StartArgumentTest, ALaterInstanceClearsTheSharedBufferButNotThisInstancesPath)
{
    const std::string backup = m_folder.PathOf("Monday.zbm");
    CStartArgument argument;
    argument.Take(("\"" + backup + "\"").c_str());
    ASSERT_EQ(CStartArgument::kindPath, argument.Resolve());

    // Exit code 0 means the child's test passed. A filter that matches no test also gives 0 by
    // default, so the buffer check below is what shows that the child really ran.
    ASSERT_EQ(0u, RunChildTest("StartArgumentChild.DISABLED_StartsWithSwitches"));

    // The buffer is the one every instance shares: the child's switches are in it now.
    EXPECT_EQ("-e -job \"Nightly\"", std::string(CStartArgument::ReadShared()));
    EXPECT_EQ(backup, (LPCSTR)argument.GetPath());
}

// Run only as the later instance of the test above.
TEST(StartArgumentChild, DISABLED_StartsWithSwitches)
{
    CStartArgument argument;
    // Resolve is left out on purpose of the parent's check: for switches it would clear the buffer
    // that the parent reads afterwards.
    argument.Take("-e -job \"Nightly\"");
    EXPECT_EQ("", std::string(argument.GetPath()));
}

}  // namespace
