/*
 * Exercises a text log that appends one formatted line per call to a file. The fixture gives the
 * log a path in a temporary folder but leaves it disabled, so a test that expects output calls
 * Enable first. The tests then read the whole file back and compare it, covering the on/off
 * switch, the prefixes, the length limit, the failures and several threads writing at once.
 */
#include "classlib/StatusLog.h"

#include "mfc/tests/TempFolder.h"

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class StatusLogTest : public ::testing::Test
{
protected:
    StatusLogTest() : m_path(m_folder.PathOf("run.log")) { m_log.InitFullPath(m_path.c_str()); }

    std::string Text() const { return m_folder.ReadBytes("run.log"); }

    // The order of these members matters: the path is built from the folder, and the constructor
    // body then hands it to the log.
    TempFolder m_folder;
    std::string m_path;
    CStatusLog m_log;
};

// Without a path StatusOut returns FALSE in both states, unlike a disabled log that has a path,
// which returns TRUE and writes nothing.
TEST(StatusLogWithoutPath, WritesNothingEnabledOrNot)
{
    CStatusLog log;
    EXPECT_FALSE(log.StatusOut("line"));
    log.Enable(TRUE);
    EXPECT_FALSE(log.StatusOut("line"));
}

TEST_F(StatusLogTest, DisabledLogLeavesTheFileUntouched)
{
    EXPECT_TRUE(m_log.StatusOut("not written %d", 1));
    EXPECT_EQ("<cannot open>", Text());

    ASSERT_TRUE(m_folder.WriteBytes("run.log", "kept\r\n"));
    // Switching on and off again must neither create nor truncate the file.
    m_log.Enable(TRUE);
    m_log.Enable(FALSE);
    EXPECT_TRUE(m_log.StatusOut("not written either"));
    EXPECT_EQ("kept\r\n", Text());
}

TEST_F(StatusLogTest, AppendsFormattedLinesWithCrLf)
{
    m_log.Enable(TRUE);
    // Written by the test itself before the first line, so the result shows that StatusOut appends
    // to content it finds.
    ASSERT_TRUE(m_folder.WriteBytes("run.log", "earlier\r\n"));
    EXPECT_TRUE(m_log.StatusOut("Enter %s", "CBackupManger::ParseCommandLine"));
    EXPECT_TRUE(m_log.StatusOut("Failed  Open File : %s (%d%%)", "C:\\a b.txt", 50));
    EXPECT_EQ("earlier\r\nEnter CBackupManger::ParseCommandLine\r\nFailed  Open File : C:\\a b.txt (50%)\r\n", Text());
}

TEST_F(StatusLogTest, PrefixesNameThenTimeStamp)
{
    m_log.Enable(TRUE);
    m_log.SetName("Zelvo 4.0");
    m_log.EnableTimeStamp(TRUE);
    EXPECT_TRUE(m_log.StatusOut("stamped"));
    m_log.EnableNamePrefix(TRUE);
    EXPECT_TRUE(m_log.StatusOut("named"));
    m_log.EnableTimeStamp(FALSE);
    EXPECT_TRUE(m_log.StatusOut("named only"));

    // Each prefix ends in " : ", and the name comes before the time. The first line has no name
    // although SetName was called, because the name prefix has a switch of its own.
    const std::regex expected("[01][0-9]/[0-3][0-9]/20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] : stamped\r\n"
                              "Zelvo 4\\.0 : [01][0-9]/[0-3][0-9]/20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] : named\r\n"
                              "Zelvo 4\\.0 : named only\r\n");
    EXPECT_TRUE(std::regex_match(Text(), expected)) << Text();
}

TEST_F(StatusLogTest, CutsLongLinesTo2999Characters)
{
    m_log.Enable(TRUE);
    const std::string longText(5000, 'x');
    EXPECT_TRUE(m_log.StatusOut("%s", longText.c_str()));
    // The cut applies to the text, and the line end is added after it: 5000 characters become 2999
    // plus CR LF, 3001 bytes in all.
    EXPECT_EQ(std::string(2999, 'x') + "\r\n", Text());
}

TEST_F(StatusLogTest, RefusesAnUnreadableFormatAndAnUnopenableFile)
{
    m_log.Enable(TRUE);
    LPCSTR noFormat = nullptr;
    EXPECT_FALSE(m_log.StatusOut(noFormat));

    CStatusLog elsewhere;
    // The folder "missing" is not created, so the file cannot be opened.
    elsewhere.InitFullPath(m_folder.PathOf("missing\\run.log").c_str());
    elsewhere.Enable(TRUE);
    EXPECT_FALSE(elsewhere.StatusOut("line"));
}

TEST_F(StatusLogTest, LinesOfConcurrentWritersStayWhole)
{
    const int kThreads = 8;
    const int kLines = 1000;
    m_log.Enable(TRUE);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i)
                m_log.StatusOut("writer %d line %04d %s", t, i, "....................................");
        });
    for (std::thread& thread : threads)
        thread.join();

    std::istringstream text(Text());
    std::set<std::string> seen;
    std::string line;
    // getline removes the LF but leaves the CR, hence the \r at the end of the pattern.
    const std::regex whole("writer [0-7] line [0-9]{4} \\.{36}\r");
    int count = 0;
    while (std::getline(text, line)) {
        ++count;
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        seen.insert(line);
    }
    // 8 writers with 1000 lines each give 8000. The count shows that no line was lost or split,
    // and the set of the same size that none appears twice, as writer and line number make each
    // one unique.
    EXPECT_EQ(kThreads * kLines, count);
    EXPECT_EQ((size_t)(kThreads * kLines), seen.size());
}

} // namespace
