/*
 * Checks the two report logs that collect lines in memory. CLogText appends each line with CR LF,
 * while CHtmlLog inserts it with "<br>" in front of a marker in a page loaded from a library's
 * resources. The tests compare the whole text after a few calls, so a stray or lost character
 * shows.
 */
#include "foundation/HtmlLog.h"

#include "foundation/tests/FixtureLibrary.h"
#include "mfc/FileException.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(LogTextTest, LinesEndWithCrLf)
{
    CLogText log;
    log.AddLine("first");
    log.AddLine(nullptr);
    // The "%s" inside the argument must come out as it is, which fails if the finished line is
    // used as a format again.
    log.Printf("%d%% of %s", 50, "C:\\a%s.txt");
    log.AddLine(log.m_strSeparator);
    log.AddLine(log.m_strErrorBanner);
    EXPECT_EQ("first\r\n\r\n50% of C:\\a%s.txt\r\n" + std::string(61, '-') + "\r\n" + std::string(25, '-') + "Error" +
                  std::string(30, '-') + "\r\n",
              std::string((LPCSTR)log.GetText()));
}

TEST(LogTextTest, PrintfAddsAtMost2000Characters)
{
    CLogText log;
    // Of the 2500 characters 2000 remain, and the line end is added after the cut.
    log.Printf("%s", std::string(2500, 'p').c_str());
    EXPECT_EQ(std::string(2000, 'p') + "\r\n", std::string((LPCSTR)log.GetText()));
}

TEST(LogTextTest, ExceptionsAndResourceStrings)
{
    CLogText log;
    EXPECT_FALSE(log.AddException(nullptr));
    CFileException exception(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "C:\\missing.zbm");
    char message[512] = "";
    ASSERT_TRUE(exception.GetErrorMessage(message, sizeof(message)));
    EXPECT_TRUE(log.AddException(&exception));

    HMODULE library = ::LoadLibraryA(FixtureLibraryPath());
    ASSERT_NE(nullptr, library);
    // AddLineRes needs the library as resource module. The saved handle is put back before the
    // library is freed, so that later lookups do not use an unloaded module.
    HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(library);
    log.AddLineRes(150);
    AfxSetResourceHandle(saved);
    ::FreeLibrary(library);

    EXPECT_EQ(std::string(message) + "\r\nVerifying the backup\r\n", std::string((LPCSTR)log.GetText()));
}

TEST(HtmlLogTest, LinesGoBeforeTheMarker)
{
    CHtmlLog log;
    log.LoadTemplate(FixtureLibraryPath(), "REPORT");
    const std::string page = "<html><body>\r\n<p>Backup</p>\r\n<!--$BackupInfo$-->\r\n</body></html>\r\n";
    ASSERT_EQ(page, std::string((LPCSTR)log.GetText()));

    log.AddLine("before any marker");
    EXPECT_EQ(page, std::string((LPCSTR)log.GetText()));

    log.SetMarker("<!--$BackupInfo$-->");
    log.AddLine("a");
    log.Printf("b %d%%", 5);
    // A null line adds nothing here, while CLogText adds an empty line for it.
    log.AddLine(nullptr);
    EXPECT_EQ("<html><body>\r\n<p>Backup</p>\r\na<br>b 5%<br><!--$BackupInfo$-->\r\n</body></html>\r\n",
              std::string((LPCSTR)log.GetText()));

    // This marker is not in the page, so the next line has no place to go and is dropped.
    log.SetMarker("<!--$BackupSt$-->");
    log.AddLine("lost");
    EXPECT_EQ(std::string::npos, std::string((LPCSTR)log.GetText()).find("lost"));
}

TEST(HtmlLogTest, MissingTemplateLeavesALineEnd)
{
    CHtmlLog log;
    log.SetMarker("<!--$BackupInfo$-->");
    // With no page found the text is just a line end. It holds no marker, so the line added next
    // is dropped too.
    log.LoadTemplate(FixtureLibraryPath(), "NOSUCHPAGE");
    log.AddLine("a");
    EXPECT_EQ("\r\n", log.GetText());
}

}
