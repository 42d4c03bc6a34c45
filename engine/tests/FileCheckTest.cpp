/*
 * Puts the check that precedes backing up a file through readable, missing, locked and oversized
 * files, and looks at what the person and the job are told. Each fixture test starts with a fresh
 * data.txt in the host's folder and reads the outcome from the returned code, the host's report
 * text and its log lines. A lock comes either from a child process, which FileHolder starts to run
 * the helper test here, or from an exclusive handle in the test itself. Questions are answered by
 * a PromptScript, told what to expect before the call, or by UnattendedPrompts. The last test
 * stands apart and checks the texts for error numbers.
 */
#include "engine/BackupItem.h"
#include "engine/EngineDialogs.h"
#include "engine/FileErrorPrompt.h"
#include "engine/ItemErrors.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/PromptLayer.h"
#include "mfc/testkit/FileHolder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <stdlib.h>

using namespace EngineTest;

namespace {

// Members are built in the order of declaration and destroyed in reverse, so the resource module
// is loaded before the host and the item exist and outlives both.
class FileCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.m_folder.WriteBytes("data.txt", "some data");
        m_strPath = m_host.m_folder.PathOf("data.txt");
    }
    // Splits the report at each CR LF and keeps blank lines, since the expected blocks begin with
    // one. "a\r\n\r\nb\r\n" gives "a", "" and "b"; the final line end adds no further entry.
    std::vector<std::string> ReportLines() const
    {
        std::vector<std::string> lines;
        std::string text = (LPCSTR)m_host.m_report.GetText();
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    TestHost m_host;
    std::string m_strPath;
    CBackupItem m_item;
};

}  // namespace

// Runs only as the child of FileHolder.
TEST(FileCheckHelper, HoldFileOpen)
{
    HoldFileForParent();
}

TEST_F(FileCheckTest, ReadableFileGivesZeroWithItsStatusAndIsPostedWhenAsked)
{
    CFileStatus status;
    EXPECT_EQ(fileReadable, m_item.CheckFileReadable(m_strPath.c_str(), status, FALSE));
    // The 9 bytes are the length of "some data", written in SetUp, so the status was filled from
    // the real file.
    EXPECT_EQ(9u, status.m_size);
    EXPECT_TRUE(m_host.m_logLines.empty());
    EXPECT_EQ(fileReadable, m_item.CheckFileReadable(m_strPath.c_str(), status, TRUE));
    // One line after two successful calls: the call with FALSE left the log empty, and the one
    // with TRUE posted the path.
    EXPECT_EQ(std::vector<std::string>{"1:" + m_strPath}, m_host.m_logLines);
    EXPECT_TRUE(m_host.m_report.GetText().IsEmpty());
}

TEST_F(FileCheckTest, MissingFileOrEmptyPathIsSkippedSilently)
{
    PromptScript script;   // any question would fail the test
    CFileStatus status;
    EXPECT_EQ(fileSkip, m_item.CheckFileReadable(m_host.m_folder.PathOf("gone.txt").c_str(), status, TRUE));
    EXPECT_EQ(fileSkip, m_item.CheckFileReadable("", status, TRUE));
    EXPECT_TRUE(script.Asked().empty());
    EXPECT_TRUE(m_host.m_report.GetText().IsEmpty());
    // Posting was asked for in both calls, so an empty log shows that a skipped file is never
    // posted.
    EXPECT_TRUE(m_host.m_logLines.empty());
}

TEST_F(FileCheckTest, FileHeldOpenByAnotherProgramIsAskedAboutAndReported)
{
    // The second argument is the full name of the test that the child process runs. It must match
    // the helper's suite and test name, or the child holds nothing. The holder lives through the
    // whole loop, so every case meets the same lock.
    FileHolder holder(m_strPath, "FileCheckHelper.HoldFileOpen");
    ASSERT_TRUE(holder.IsHolding());
    struct Case
    {
        const char* name;
        int nAnswer;
        // The report lines that depend on the answer; they follow the four lines common to all
        // cases.
        std::vector<std::string> lastLines;
    };
    const std::vector<Case> cases = {
        {"retry", fileRetry, {"Retry reading the file : " + m_strPath}},
        // A skipped file is left out of the job: named once more among the files left out.
        {"skip", fileSkip, {"Skip reading the file : " + m_strPath, "Could not back up the file " + m_strPath}},
        {"close", IDCANCEL, {"The backup was cancelled while a file could not be read."}},
    };
    for (const Case& c : cases) {
        CFileStatus status;
        {
            // Each case gets a script of its own, so Asked() holds just the one question of this
            // case.
            PromptScript script;
            script.ExpectDialog("FileError", c.nAnswer);
            EXPECT_EQ(c.nAnswer, m_item.CheckFileReadable(m_strPath.c_str(), status, TRUE)) << c.name;
            ASSERT_EQ(1u, script.Asked().size());
            EXPECT_EQ("File is locked; please try to close the application that is using the file\n" + m_strPath,
                      std::string(script.Asked()[0].strText))
                << c.name;
        }
        std::vector<std::string> lines = ReportLines();
        std::vector<std::string> expected = {
            "",
            "Error : File is locked",
            "Description : File is locked; please try to close the application that is using the file",
            "File : " + m_strPath,
        };
        expected.insert(expected.end(), c.lastLines.begin(), c.lastLines.end());
        // The report keeps growing from case to case, so only its tail is compared: five lines for
        // "retry", six for "skip". The length is asserted first because stepping back from the end
        // of a shorter list would leave its range.
        ASSERT_GE(lines.size(), expected.size()) << c.name;
        EXPECT_EQ(expected, std::vector<std::string>(lines.end() - expected.size(), lines.end())) << c.name;
        EXPECT_TRUE(m_host.m_logLines.empty()) << c.name;
    }
}

// Without the program's own dialog installed, the question is a message box: Retry, Ignore (skip)
// or Abort (stop).
TEST_F(FileCheckTest, WithoutTheProgramsDialogTheQuestionIsAMessageBox)
{
    FileHolder holder(m_strPath, "FileCheckHelper.HoldFileOpen");
    ASSERT_TRUE(holder.IsHolding());
    // ShowFileError is called directly, so this checks only how the button pressed turns into a
    // result code.
    const struct
    {
        int nButton;
        int nResult;
    } cases[] = {{IDRETRY, fileRetry}, {IDIGNORE, fileSkip}, {IDABORT, IDCANCEL}};
    for (const auto& c : cases) {
        PromptScript script;
        script.ExpectMessageBox(c.nButton, m_strPath.c_str());
        EXPECT_EQ(c.nResult, GetEngineDialogs().ShowFileError("File is locked", "Close it", m_strPath.c_str()));
    }
}

TEST_F(FileCheckTest, UnattendedRunSkipsTheLockedFileWithoutAWindow)
{
    // Share mode 0 refuses every further opening, even from this same process, so no child is
    // needed to make the file unreadable.
    HANDLE hFile = ::CreateFileA(m_strPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    {
        UnattendedPrompts unattended;
        CFileStatus status;
        EXPECT_EQ(fileSkip, m_item.CheckFileReadable(m_strPath.c_str(), status, FALSE));
    }
    ::CloseHandle(hFile);
    EXPECT_NE(-1, m_host.m_report.GetText().Find(("Skip reading the file : " + m_strPath).c_str()));
}

TEST_F(FileCheckTest, FileOf4GiBIsSkippedWithAReportLine)
{
    std::string path = m_host.m_folder.PathOf("huge.bin");
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER size;
    // The size is 4294967306 bytes, whose low 32 bits are just 10. A size cut to 32 bits would
    // pass for a tiny file and not be skipped.
    size.QuadPart = 0x100000000LL + 10;
    // Moving the pointer past the end and setting the end of file there gives the size without
    // writing 4 GiB of data.
    ASSERT_TRUE(::SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::SetEndOfFile(h));
    ::CloseHandle(h);
    // No question is scripted, so the oversized file has to be skipped without asking anyone.
    PromptScript script;
    CFileStatus status;
    EXPECT_EQ(fileSkip, m_item.CheckFileReadable(path.c_str(), status, TRUE));
    EXPECT_NE(-1, m_host.m_report.GetText().Find(path.c_str()));
    EXPECT_TRUE(m_host.m_logLines.empty());
}

TEST(ItemErrors, ShortAndLongTexts)
{
    EXPECT_STREQ("The operation was successful", GetItemErrorText(0));
    EXPECT_STREQ("The operation was successful", GetItemErrorLongText(0));
    EXPECT_STREQ("Error Reading file", GetItemErrorText(6));
    EXPECT_STREQ("Error Reading file, unable to read the file", GetItemErrorLongText(6));
    EXPECT_STREQ("Ship this file", GetItemErrorText(8));
    EXPECT_STREQ("Failed to load program data file", GetItemErrorLongText(20));
    // Numbers on either side of the known ones give an empty string, not a null pointer, which
    // would fail this comparison.
    EXPECT_STREQ("", GetItemErrorText(21));
    EXPECT_STREQ("", GetItemErrorLongText(-1));
}
