// The reader of the table at the end of a self-extracting program (CSfxBuilder::ReadTable).
#include "transfer/SfxBuilder.h"

#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"
#include "transfer/tests/TransferTestSupport.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const UINT kReaderStubId = 283;

// The bytes come back as one string with their zero bytes kept, so a test can append padding to
// them and write the result out again.
std::string Expected()
{
    return ReadWholeFile(TestFixturePath("expected.exe"));
}

// The offsets and sizes the script put in expected.exe.
void ExpectScriptTable(const CSfxBuilder& reader, size_t nStubSize)
{
    // A failed ASSERT returns from this helper only and the calling test goes on. It stops here
    // because the checks below need both entries.
    ASSERT_EQ(2, reader.GetCount());
    EXPECT_EQ("shfolder.dll", std::string(reader.GetEntry(0).m_strName));
    EXPECT_EQ("backup.zbm", std::string(reader.GetEntry(1).m_strName));
    size_t nDll = ReadWholeFile(TestFixturePath("shfolder.dll")).size();
    size_t nBackup = ReadWholeFile(TestFixturePath("backup.zbm")).size();
    // The files lie back to back behind the stub. With a stub of 1000 bytes and a DLL of 200, the
    // entries start at 1000 and 1200.
    EXPECT_EQ(nStubSize, reader.GetEntry(0).m_nOffset);
    EXPECT_EQ(nDll, reader.GetEntry(0).m_nSize);
    EXPECT_EQ(nStubSize + nDll, reader.GetEntry(1).m_nOffset);
    EXPECT_EQ(nBackup, reader.GetEntry(1).m_nSize);
    EXPECT_TRUE(reader.GetEntry(0).m_strPath.IsEmpty());
}

// The offsets in expected.exe are measured against the stub built with the tests, so the checks
// hold only while the stub inside the fixture has this same length.
size_t StubSize()
{
    return ReadWholeFile(TestProgramFolder() + "\\SfxTestStub.exe").size();
}

TEST(SfxTableReader, ReadsTheScriptsContainer)
{
    CSfxBuilder reader;
    ASSERT_EQ(CSfxBuilder::sfxSuccess, reader.ReadTable(TestFixturePath("expected.exe").c_str()));
    ExpectScriptTable(reader, StubSize());
    // Two records (12 bytes and the name each), the count and the marker.
    EXPECT_EQ(12u + 12 + 12 + 10 + 4 + 13, reader.GetTrailerLength());
}

TEST(SfxTableReader, UpToEightZeroBytesMayFollowTheMarker)
{
    TempFolder folder;
    std::string expected = Expected();
    // The loop goes one past the limit: 0 to 8 zeros must be accepted, 9 must be refused.
    for (int nZeros = 0; nZeros <= 9; nZeros++) {
        SCOPED_TRACE(nZeros);
        ASSERT_TRUE(folder.WriteBytes("padded.exe", expected + std::string(nZeros, '\0')));
        CSfxBuilder reader;
        int nResult = reader.ReadTable(folder.PathOf("padded.exe").c_str());
        if (nZeros <= 8) {
            ASSERT_EQ(CSfxBuilder::sfxSuccess, nResult);
            ExpectScriptTable(reader, StubSize());
            // The padding counts as part of the trailer: 63 bytes without zeros, 71 with eight.
            // The offsets and sizes of the files stay as they were.
            EXPECT_EQ(12u + 12 + 12 + 10 + 4 + 13 + nZeros, reader.GetTrailerLength());
        } else {
            EXPECT_EQ(CSfxBuilder::sfxNotContainer, nResult);
            EXPECT_EQ(0, reader.GetCount());
        }
    }
}

TEST(SfxTableReader, RefusesTablesThatCannotBeRight)
{
    struct Case
    {
        const char* fixture;
        int nResult;
    };
    // An empty table and a file that can't be opened have results of their own; the other kinds of
    // damage share sfxNotContainer.
    const Case cases[] = {
        {"damaged-count0.exe", CSfxBuilder::sfxNoEntries},
        {"damaged-count257.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-name1000.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-namepast.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-namezero.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-intotable.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-gap.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-path.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-duplicate.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-cutfront.exe", CSfxBuilder::sfxNotContainer},
        {"damaged-cutend.exe", CSfxBuilder::sfxNotContainer},
        {"kota.exe", CSfxBuilder::sfxNotContainer},
        {"v1.exe", CSfxBuilder::sfxNotContainer},
        {"missing.exe", CSfxBuilder::sfxCannotOpen},
    };
    // Set up before the loop, so that it holds the messages of every refused table when they are
    // checked at the end.
    RunLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        CSfxBuilder reader;
        // A table read before must not survive a refused one.
        ASSERT_EQ(CSfxBuilder::sfxSuccess, reader.ReadTable(TestFixturePath("expected.exe").c_str()));
        EXPECT_EQ(c.nResult, reader.ReadTable(TestFixturePath(c.fixture).c_str()));
        EXPECT_EQ(0, reader.GetCount());
        EXPECT_EQ(0u, reader.GetTrailerLength());
        // Entry 1 was backup.zbm after the good read. With the count back at 0, asking for it must
        // give an entry without a name, not the old one.
        EXPECT_TRUE(reader.GetEntry(1).m_strName.IsEmpty());
    }
    // Most cases end in the same result code, which can't tell which check refused the table. The
    // logged reasons show that these three checks were reached.
    EXPECT_TRUE(log.Holds("files that do not lie back to back up to the table")) << log.Text();
    EXPECT_TRUE(log.Holds("a name length out of range")) << log.Text();
    EXPECT_TRUE(log.Holds("two files of the same name")) << log.Text();
}

// The stub, built into a program by the builder and started under Wine, finds its own table.
TEST(SfxTableReader, TheBuiltProgramReadsItsOwnTable)
{
    TempFolder folder;
    {
        // The resource module is needed only while Build runs; the block ends its life before the
        // program is started.
        CTestResourceModule resources("SfxTestResources.dll");
        CSfxBuilder builder;
        // The files are added in the order they have in expected.exe, since the report is compared
        // with that table further down.
        ASSERT_TRUE(builder.AddFile(TestFixturePath("shfolder.dll").c_str()));
        ASSERT_TRUE(builder.AddFile(TestFixturePath("backup.zbm").c_str()));
        ASSERT_EQ(CSfxBuilder::sfxSuccess, builder.Build(kReaderStubId, folder.PathOf("Restore.exe").c_str(), nullptr, nullptr));
    }
    std::string report = folder.PathOf("report.txt");
    // Both paths are quoted because the temporary folder may contain blanks. The second one tells
    // the program where to write its report.
    std::string commandLine = "\"" + folder.PathOf("Restore.exe") + "\" \"" + report + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Without an application name, the program is taken from the first quoted part of the command
    // line. CreateProcess wants a buffer it may write to, hence the address of the string's own
    // characters.
    ASSERT_TRUE(::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 folder.Path().c_str(), &startup, &process));
    // The wait is bounded, and a program that hangs is ended. The asserts come only after both
    // handles are closed, because a failed ASSERT leaves the test at once.
    bool bEnded = ::WaitForSingleObject(process.hProcess, kWindowWaitMs) == WAIT_OBJECT_0;
    if (!bEnded)
        ::TerminateProcess(process.hProcess, 99);
    DWORD nExit = 0;
    ::GetExitCodeProcess(process.hProcess, &nExit);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ASSERT_TRUE(bEnded);
    EXPECT_EQ((DWORD)CSfxBuilder::sfxSuccess, nExit);

    CSfxBuilder reader;
    ASSERT_EQ(CSfxBuilder::sfxSuccess, reader.ReadTable(TestFixturePath("expected.exe").c_str()));
    // The report has a first line ending in the trailer length, then one line for each file with
    // offset, size and name, such as "1000 200 shfolder.dll". The numbers are taken from
    // expected.exe, so the built program must have the same layout.
    std::string expected = "1002 2 " + std::to_string(reader.GetTrailerLength()) + "\n";
    for (int i = 0; i < 2; i++) {
        const SfxFileEntry& entry = reader.GetEntry(i);
        expected += std::to_string(entry.m_nOffset) + " " + std::to_string(entry.m_nSize) + " " +
                    (LPCSTR)entry.m_strName + "\n";
    }
    EXPECT_EQ(expected, ReadWholeFile(report));
}

}  // namespace
