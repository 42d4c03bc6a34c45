/*
 * Checks the run log: how its file is named, what the lines look like, and how logging behaves
 * across threads. InitLogFile picks a name in the program folder, Enable switches writing on, and
 * LogPrintf and its relatives then add stamped lines. The log and the settings are global, so the
 * fixture points the program folder at a temporary one and restores it after each test. Tests that
 * read lines back must therefore name the file first, then enable the log, then write.
 */
#include "foundation/RunLog.h"

#include "foundation/Globals.h"
#include "mfc/Exception.h"
#include "mfc/tests/TempFolder.h"

#include <process.h>
#include <stdio.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Bounds the wait for the worker, so a log that stays locked while the box is open fails the test
// instead of hanging it.
const DWORD kWorkerWaitMs = 30000;

// The run log writes into a temporary program folder; it is switched off and unnamed afterwards.
class RunLogTest : public ::testing::Test
{
protected:
    // The old folder is saved in the initializer list, before the body overwrites the setting.
    RunLogTest() : m_savedFolder(GetGlobals().m_settings.m_strModulePath)
    {
        GetGlobals().m_settings.m_strModulePath = m_folder.Path().c_str();
    }
    ~RunLogTest() override
    {
        // The log lets go of its file here, before m_folder is destroyed after this body.
        GetRunLog().Enable(FALSE);
        GetRunLog().InitFullPath("");
        GetGlobals().m_settings.m_strModulePath = m_savedFolder;
    }

    // The file's lines without their time stamps; a stamp that is not "%m/%d/%Y %H:%M:%S : " or a
    // line without "\r\n" shows as "<bad line>".
    std::vector<std::string> Lines(const CString& path) const
    {
        // ReadBytes takes a name relative to the folder, so the folder and the one backslash after
        // it are cut off.
        std::string bytes = m_folder.ReadBytes(std::string((LPCSTR)path).substr(m_folder.Path().size() + 1));
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < bytes.size()) {
            size_t end = bytes.find("\r\n", pos);
            std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            // The stamp is 22 characters long: 10 for the date, a blank, 8 for the time and 3 for
            // " : ".
            lines.push_back(end == std::string::npos || !HasStamp(line) ? "<bad line>" : line.substr(22));
            // Skips the two characters of the line end. An unfinished last line moves pos to the
            // end and so stops the loop.
            pos = end == std::string::npos ? bytes.size() : end + 2;
        }
        return lines;
    }

    // Checks the shape only: an 'n' stands for any digit and other characters must match exactly,
    // so "99/99/9999 99:99:99 : " would pass. The closing zero of the pattern is left out of both
    // size checks.
    static bool HasStamp(const std::string& line)
    {
        const char pattern[] = "nn/nn/nnnn nn:nn:nn : ";
        if (line.size() < sizeof(pattern) - 1)
            return false;
        for (size_t i = 0; i + 1 < sizeof(pattern); i++) {
            if (pattern[i] == 'n' ? !isdigit((unsigned char)line[i]) : line[i] != pattern[i])
                return false;
        }
        return true;
    }

    TempFolder m_folder;
    CString m_savedFolder;
};

TEST_F(RunLogTest, EveryRunNamesItsOwnFileAndLeavesNothingBehind)
{
    CString first = InitLogFile();
    CString second = InitLogFile();
    EXPECT_NE(first, second);
    for (const CString& path : {first, second}) {
        // The name keeps its leading backslash, so "\LOG" takes indices 0 to 3 and the number
        // starts at 4.
        std::string name = std::string((LPCSTR)path).substr(m_folder.Path().size());
        EXPECT_EQ(0u, name.find("\\LOG")) << name;
        EXPECT_EQ(name.size() - 5, name.find("_.log")) << name;
        // The first character that is not a hex digit must be the underscore. In "\LOG1a2b_.log",
        // 13 characters long, that is index 8, or 13 - 5.
        EXPECT_EQ(name.size() - 5, name.find_first_not_of("0123456789ABCDEFabcdef", 4)) << name;
    }
    LogPrintf("not written while the log is off");

    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA(m_folder.PathOf("*").c_str(), &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::vector<std::string> entries;
    do {
        entries.push_back(data.cFileName);
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    // Only the folder's own two entries may be there: neither choosing a name nor logging while
    // switched off creates a file.
    EXPECT_EQ((std::vector<std::string>{".", ".."}), entries);
}

// A run's file is numbered from the clock, which gives a number again a minute later: a run never
// writes on in the file of an earlier run that had the number, and leaves no other file.
TEST_F(RunLogTest, ARunNeverWritesIntoAnEarlierRunsFile)
{
    const int nEarlier = 200;
    const DWORD dwNow = ::GetTickCount();
    // Takes the numbers from the present tick onward, so that InitLogFile finds the number it
    // would choose already in use.
    for (DWORD n = dwNow; n < dwNow + nEarlier; ++n) {
        char szName[32];
        // The number is the low 16 bits of the tick count in hex, with 1 in place of 0: tick
        // 0x12345 gives "LOG2345_.log". The bits repeat after 65,536 ms.
        sprintf(szName, "LOG%lx_.log", (unsigned long)((n & 0xffff) != 0 ? n & 0xffff : 1));
        ASSERT_TRUE(m_folder.WriteBytes(szName, "an earlier run's log\r\n"));
    }
    const CString path = InitLogFile();
    ASSERT_FALSE(path.IsEmpty());
    // The chosen name must be free, and choosing it must not create the file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path)) << (LPCSTR)path;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA(m_folder.PathOf("*").c_str(), &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    int nFiles = 0;
    do {
        // Counts files only; "." and ".." carry the directory attribute.
        nFiles += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? 1 : 0;
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    EXPECT_EQ(nEarlier, nFiles);
}

TEST_F(RunLogTest, HeaderAndLinesAsTheyStand)
{
    CString path = InitLogFile();
    GetRunLog().Enable(TRUE);
    WriteLogHeader();
    // The per cent signs in the path must survive, so the finished line may not pass through a
    // format again.
    LogPrintf("Failed  Open File : %s", "C:\\Sale 50%\\100%d.txt");
    LogPrintf("%d%%", 7);

    OSVERSIONINFOA version = {};
    // GetVersionExA fails unless the structure size is filled in first.
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(::GetVersionExA(&version));
    const std::string separator(55, '-');
    const std::vector<std::string> expected = {
        "Start The Application",
        "Zelvo Version 4.0",
        "http://www.zelvo-soft.com",
        "Platform ID : " + std::to_string(version.dwPlatformId),
        "Platform Major Version : " + std::to_string(version.dwMajorVersion),
        "Platform Minor Version : " + std::to_string(version.dwMinorVersion),
        "Platform Build Number : " + std::to_string(version.dwBuildNumber),
        separator,
        "Application Version Number : 50",
        "Application Build Number : 1",
        "Any Error or up normal behavior please send this log file to support@zelvo-soft.com",
        separator,
        "Failed  Open File : C:\\Sale 50%\\100%d.txt",
        "7%",
    };
    EXPECT_EQ(expected, Lines(path));
}

TEST_F(RunLogTest, LongLinesAreCut)
{
    CString path = InitLogFile();
    GetRunLog().Enable(TRUE);
    // Of the 5000 characters 2999 are kept. The line end must still follow, or "after" would not
    // start a line of its own.
    LogPrintf("%s", std::string(5000, 'x').c_str());
    LogPrintf("after");
    EXPECT_EQ((std::vector<std::string>{std::string(2999, 'x'), "after"}), Lines(path));
}

// A run meets a waiting record at each of its steps, and may remove hundreds of parts: the log
// says a thing once, and the files of one kind in one line with their number.
TEST_F(RunLogTest, AThingMetAgainIsSaidOnceAndFilesOfOneKindInOneLine)
{
    CString path = InitLogFile();
    GetRunLog().Enable(TRUE);
    // The two texts alternate, so a log that remembered only its last line would write them again
    // in the second round.
    for (int i = 0; i < 3; ++i) {
        LogOnce("Sorting out a run of %s", "R:\\A.zbm");
        LogOnce("Sorting out a run of %s", "R:\\B.zbm");
    }
    // No files give no line, one file uses the first format, and three use the second with the
    // count and the first and last name.
    const std::vector<std::vector<CString>> cases = {{}, {"R:\\A.000"}, {"R:\\A.000", "R:\\A.001", "R:\\A.zbm"}};
    for (const std::vector<CString>& files : cases)
        LogFiles("Removing the file %s", "Removing %d files, %s to %s", files);
    EXPECT_EQ((std::vector<std::string>{"Sorting out a run of R:\\A.zbm", "Sorting out a run of R:\\B.zbm",
                                        "Removing the file R:\\A.000", "Removing 3 files, R:\\A.000 to R:\\A.zbm"}),
              Lines(path));
}

TEST_F(RunLogTest, TheMutexIsShared)
{
    LogPrintf("creates the mutex");
    // OpenMutexA never creates a mutex, so a handle shows that the log has one under this name,
    // which other processes can open too.
    HANDLE h = ::OpenMutexA(SYNCHRONIZE, FALSE, "Zelvo_DebugGLogMutex");
    EXPECT_NE(nullptr, h);
    ::CloseHandle(h);
}

// The box's handler starts a worker that logs and waits for the worker's line.
struct BoxState
{
    HANDLE written = nullptr;
    std::string text;
    UINT type = 0;
    bool workerDone = false;
};
// Global because the message box handler is a plain function without a parameter for state of its
// own.
BoxState g_box;

unsigned __stdcall LoggingWorker(void*)
{
    LogPrintf("worker line");
    ::SetEvent(g_box.written);
    return 0;
}

// Runs inside LogAndShow in place of the box. The line must come from another thread: a thread
// that owns a mutex can take it again, so logging from here would succeed even if LogAndShow still
// held it.
int AnswerAfterTheWorker(LPCSTR text, UINT type, UINT)
{
    g_box.text = text;
    g_box.type = type;
    HANDLE worker = (HANDLE)_beginthreadex(nullptr, 0, LoggingWorker, nullptr, 0, nullptr);
    // Only a worker that has signalled is waited for without a limit below; one that is stuck
    // would block the test for good.
    g_box.workerDone = ::WaitForSingleObject(g_box.written, kWorkerWaitMs) == WAIT_OBJECT_0;
    // A worker still blocked ends with the process; its handle is not needed.
    if (g_box.workerDone)
        ::WaitForSingleObject(worker, INFINITE);
    ::CloseHandle(worker);
    return IDOK;
}

TEST_F(RunLogTest, LoggingGoesOnWhileTheBoxIsOpen)
{
    CString path = InitLogFile();
    GetRunLog().Enable(TRUE);
    g_box = BoxState();
    // Manual reset and not signalled at first, so the signal stays set even if the worker logs
    // before the wait begins.
    g_box.written = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    AFX_MESSAGEBOX_HANDLER previous = AfxSetMessageBoxHandler(AnswerAfterTheWorker);
    LogAndShow("Cannot open %s", "100%.zbm");
    AfxSetMessageBoxHandler(previous);
    ::CloseHandle(g_box.written);

    EXPECT_TRUE(g_box.workerDone);
    EXPECT_EQ("Cannot open 100%.zbm", g_box.text);
    EXPECT_EQ((UINT)MB_OK, g_box.type);
    // The message stands first, so it is written before the box opens and not after it is
    // answered.
    EXPECT_EQ((std::vector<std::string>{"Cannot open 100%.zbm", "worker line"}), Lines(path));
}

}
