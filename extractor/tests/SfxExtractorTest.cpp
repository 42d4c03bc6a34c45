// The copy of the files a container carries into a folder (CSfxExtractor), on containers written
// by the test: every file byte for byte, the last added first, progress per file; a file that
// cannot be created or written stops the copy and leaves nothing behind.
#include "extractor/SfxExtractor.h"

#include "extractor/tests/VaultrexTestSupport.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VaultrexTest;

namespace {

const std::string kStub = "MZ" + std::string(300, '\x01');

struct Calls
{
    std::vector<std::string> starts;
    std::vector<DWORD> progress;   // bytes reported, per call
};

void OnStart(SfxFileEntry* pEntry, void* pCookie)
{
    static_cast<Calls*>(pCookie)->starts.push_back((LPCSTR)pEntry->m_strName);
}

Calls* g_pCalls = nullptr;

void OnProgress(DWORD nLow, DWORD nHigh, void* pCookie)
{
    EXPECT_EQ(0u, nHigh);
    EXPECT_EQ(g_pCalls, pCookie);
    g_pCalls->progress.push_back(nLow);
}

std::string Bytes(size_t nSize, char c)
{
    std::string bytes(nSize, c);
    for (size_t i = 0; i < nSize; i += 7)
        bytes[i] = (char)(i * 31);
    return bytes;
}

TEST(SfxExtractor, CopiesEveryFileLastAddedFirstWithProgressPerFile)
{
    TempFolder work;
    const std::vector<Carried> files = {
        {"shfolder.dll", Bytes(400000, 'a')}, {"empty.txt", ""}, {"Backup File.zbm", Bytes(1500, 'c')}};
    ASSERT_TRUE(work.WriteBytes("Restore.exe", Container(kStub, files) + std::string(3, '\0')));
    ASSERT_TRUE(work.MakeFolder("out"));

    Calls calls;
    g_pCalls = &calls;
    CSfxExtractor extractor;
    extractor.SetProgressCallback(OnProgress);
    ASSERT_EQ(CSfxBuilder::sfxSuccess,
              extractor.ExtractAllFrom(work.PathOf("Restore.exe").c_str(), work.PathOf("out").c_str(), OnStart, &calls));
    EXPECT_EQ(3, extractor.GetExtractedCount());
    for (const Carried& file : files)
        EXPECT_EQ(file.second, work.ReadBytes("out\\" + file.first)) << file.first;
    EXPECT_EQ((std::vector<std::string>{"Backup File.zbm", "empty.txt", "shfolder.dll"}), calls.starts);
    // Per file from zero: after the first block, then once per 150000 bytes, and at its end; none
    // for an empty file.
    EXPECT_EQ((std::vector<DWORD>{1000, 1500, 1000, 151000, 301000, 400000}), calls.progress);
    g_pCalls = nullptr;
}

TEST(SfxExtractor, AFileThatCannotBeCreatedStopsTheCopyAndNothingOfItStays)
{
    TempFolder work;
    const std::vector<Carried> files = {{"first.dll", Bytes(100, 'a')}, {"blocked", Bytes(5000, 'b')},
                                        {"last.zbm", Bytes(200, 'c')}};
    ASSERT_TRUE(work.WriteBytes("Restore.exe", Container(kStub, files)));
    ASSERT_TRUE(work.MakeFolder("out"));
    // A folder of the same name is in the way.
    ASSERT_TRUE(work.MakeFolder("out\\blocked"));

    CSfxExtractor extractor;
    EXPECT_EQ(CSfxBuilder::sfxCannotCreate,
              extractor.ExtractAllFrom(work.PathOf("Restore.exe").c_str(), work.PathOf("out").c_str(), nullptr, nullptr));
    EXPECT_EQ(1, extractor.GetExtractedCount());
    EXPECT_NE(0u, extractor.GetLastWriteError());
    // The last added came first; the copy stopped at the file in the way, before the first added.
    EXPECT_EQ((std::vector<std::string>{"last.zbm"}), FilesBelow(work.PathOf("out")));
}

TEST(SfxExtractor, ADiskThatFillsUpStopsTheCopyWithTheFileDeleted)
{
    // A small file system the test run mounts in the build tree, when the machine allows it.
    std::string reason;
    std::string folder = MountedFullDisk(reason);
    if (folder.empty())
        GTEST_SKIP() << reason;

    TempFolder work;
    ASSERT_TRUE(work.WriteBytes("Restore.exe", Container(kStub, {{"big.zbm", Bytes(300000, 'z')}})));
    CSfxExtractor extractor;
    EXPECT_EQ(CSfxBuilder::sfxCannotCreate,
              extractor.ExtractAllFrom(work.PathOf("Restore.exe").c_str(), folder.c_str(), nullptr, nullptr));
    EXPECT_TRUE(extractor.GetLastWriteError() == ERROR_DISK_FULL ||
                extractor.GetLastWriteError() == ERROR_HANDLE_DISK_FULL)
        << extractor.GetLastWriteError();
    EXPECT_TRUE(FilesBelow(folder).empty());
}

}  // namespace
