/*
 * Runs the zip file class on real files in a temporary folder and checks its kept position, its
 * reading ahead and its ways of creating files. RunSteps carries one open file through a list of
 * moves and compares the kept position with the system's. The creation tests are tables whose rows
 * share one folder and run in order, so a row can depend on files that earlier rows left.
 * Reordering rows changes what they prove.
 */
#include "mfc/FileException.h"
#include "mfc/tests/TempFolder.h"
#include "zip/ZipFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The string is sized for the whole request and then cut to the count Read returned, so a read at
// the end of the file gives fewer bytes and no padding.
std::string ReadBytes(CZipFile& file, UINT nCount)
{
    std::string bytes(nCount, '\0');
    bytes.resize(file.Read(&bytes[0], nCount));
    return bytes;
}

struct Step
{
    const char* pszWhat;
    std::function<void(CZipFile&)> act;
    DWORD uPosition;   // where the file stands afterwards
};

// The position the file keeps for itself must be the system's after every kind of move; Seek(0,
// current) asks the system.
void RunSteps(CZipFile& file, const std::vector<Step>& steps)
{
    // Steps build on one another: each starts at the position the last one left.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhat);
        step.act(file);
        // The kept position is compared before the Seek below, which might bring it back into line
        // and hide a difference.
        EXPECT_EQ(step.uPosition, file.GetPosition());
        EXPECT_EQ(step.uPosition, file.Seek(0, CZipAbstractFile::current));
    }
}

}  // namespace

TEST(ZipFilePosition, FollowsWritesReadsMovesAndCuts)
{
    TempFolder folder;
    std::string path = folder.PathOf("data.bin");
    CZipFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite, false));
    std::string read;
    RunSteps(file, {
                       {"opened", [](CZipFile&) {}, 0},
                       {"written", [](CZipFile& f) { f.Write("0123456789", 10); }, 10},
                       {"moved from the start", [](CZipFile& f) { f.Seek(4, CZipAbstractFile::begin); }, 4},
                       {"written inside", [](CZipFile& f) { f.Write("ab", 2); }, 6},
                       {"moved to the end", [](CZipFile& f) { f.SeekToEnd(); }, 10},
                       {"cut", [](CZipFile& f) { f.SetLength(7); }, 7},
                       {"read", [&read](CZipFile& f) { f.Seek(2, CZipAbstractFile::begin); read = ReadBytes(f, 3); }, 5},
                       {"read past the end", [&read](CZipFile& f) { read += ReadBytes(f, 10); }, 7},
                       {"moved back", [](CZipFile& f) { f.Seek(-3, CZipAbstractFile::current); }, 4},
                   });
    // Writing "ab" at 4 gives "0123ab6789", and the cut to 7 leaves "0123ab6". Three bytes from 2
    // are "23a"; of the ten asked for next only "b6" is left.
    EXPECT_EQ("23ab6", read);
    file.Close();

    // A write refused by the system leaves the position where it was.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, false));
    RunSteps(file, {
                       {"read only", [](CZipFile& f) { ReadBytes(f, 2); }, 2},
                       {"refused write",
                        [](CZipFile& f) {
                            // The refusal comes as an exception pointer, which is deleted here so
                            // that RunSteps can go on to check the position. It must still be 2.
                            try {
                                f.Write("xy", 2);
                                ADD_FAILURE() << "the write was not refused";
                            } catch (CFileException* e) {
                                e->Delete();
                            }
                        },
                        2},
                   });
    file.Close();
    EXPECT_EQ(std::string("0123ab6"), folder.ReadBytes("data.bin"));
}

TEST(ZipFilePosition, ReadAheadGivesTheReadersPlace)
{
    TempFolder folder;
    std::string bytes;
    // Byte i is the letter at i % 26, so a read from a wrong place is likely to show: byte 100 is
    // 'w' and byte 69990 is 'y'.
    for (int i = 0; i < 70000; ++i)
        bytes += (char)('a' + i % 26);
    ASSERT_TRUE(folder.WriteBytes("big.bin", bytes));
    CZipFile file;
    file.SetReadAhead(true);
    ASSERT_TRUE(file.Open(folder.PathOf("big.bin").c_str(), CFile::modeRead | CFile::shareDenyWrite, false));
    std::string got;
    // Each read of a few bytes is served from the block read ahead; moves inside it need no call.
    got = ReadBytes(file, 3);
    // This is the reader's place after three bytes, not the place the file itself reached when the
    // block was read.
    EXPECT_EQ(3u, file.GetPosition());
    EXPECT_EQ(100u, file.Seek(100, CZipAbstractFile::begin));
    got += ReadBytes(file, 2);
    EXPECT_EQ(102u, file.GetPosition());
    // Out of the block: the file moves to the reader's place, and the next block starts there.
    EXPECT_EQ(69990u, file.Seek(69990, CZipAbstractFile::begin));
    // Twenty bytes are asked for and ten are left, so the position stops at 70000, the file's
    // length.
    got += ReadBytes(file, 20);
    EXPECT_EQ(70000u, file.GetPosition());
    EXPECT_EQ(bytes.substr(0, 3) + bytes.substr(100, 2) + bytes.substr(69990), got);
    // Back into the file and past the block's end in one read.
    file.Seek(65530, CZipAbstractFile::begin);
    EXPECT_EQ(bytes.substr(65530, 12), ReadBytes(file, 12));
    EXPECT_EQ(65542u, file.GetPosition());
}

TEST(ZipFileCreate, ReplacesAsAnOrdinaryCreateAndLearnsWhetherNamesAreNew)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("old.txt", "old contents"));
    ASSERT_TRUE(folder.WriteBytes("locked.txt", "kept"));
    // The read-only attribute is what makes replacing this file fail with ERROR_ACCESS_DENIED; its
    // bytes must survive.
    ASSERT_TRUE(::SetFileAttributesA(folder.PathOf("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    const struct
    {
        const char* pszName;
        // The flag goes in as the expectation that the name is new and comes back corrected.
        // "old.txt" turns true into false, and "other.txt" turns false into true.
        bool bNewFirst;
        bool bCreated;
        // After a successful create this tells whether the name was new. A missing folder leaves
        // the flag as it was, while the locked file, which exists, clears it.
        bool bNewAfter;       // what the flag says afterwards
        DWORD dwError;        // when not created
        const char* pszAfter; // the file's bytes after "new" was written (nullptr: untouched)
    } kCases[] = {
        {"new.txt", true, true, true, 0, "new"},
        {"old.txt", true, true, false, 0, "new"},
        {"new.txt", false, true, false, 0, "new"},
        {"other.txt", false, true, true, 0, "new"},
        {"missing\\x.txt", true, false, true, ERROR_PATH_NOT_FOUND, nullptr},
        {"locked.txt", true, false, false, ERROR_ACCESS_DENIED, "kept"},
        {"locked.txt", false, false, false, ERROR_ACCESS_DENIED, "kept"},
    };
    CZipTargetFolder held;
    // The first row creates "new.txt", so the third finds it there and expects false afterwards.
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pszName) + (c.bNewFirst ? " new first" : " replacing"));
        // The call writes to the flag, so it gets a copy and the table stays as it is.
        bool bNewFirst = c.bNewFirst;
        CZipFile file;
        bool bCreated = file.CreateReplacing(folder.PathOf(c.pszName).c_str(), bNewFirst, &held);
        // Read at once, before the checks below can make system calls that overwrite it.
        DWORD dwError = ::GetLastError();
        EXPECT_EQ(c.bCreated, bCreated);
        EXPECT_EQ(c.bNewAfter, bNewFirst);
        if (bCreated) {
            file.Write("new", 3);
            // Closed before the bytes are read back below.
            file.Close();
        } else {
            EXPECT_EQ(c.dwError, dwError);
        }
        if (c.pszAfter != nullptr) {
            EXPECT_EQ(std::string(c.pszAfter), folder.ReadBytes(c.pszName));
        }
    }
    ::SetFileAttributesA(folder.PathOf("locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// New files made through the folder held open behave as files made by their paths: names
// compared without case, trailing dots dropped, a folder left, removed and made again.
TEST(ZipFileCreate, NewFilesThroughAHeldFolderAsThroughTheirPaths)
{
    // The rows for "-sub" and "md sub" do not use bCreated and dwError, because the loop goes on
    // to the next row before comparing them. The create in "other" comes before "-sub", so that
    // the folder removed is no longer the one last created in.
    const struct
    {
        const char* pszAction;   // "+name": create new; "-sub": remove the folder; "md sub": make it
        bool bCreated;
        DWORD dwError;
        const char* pszShownAs;  // the name the folder then lists (nullptr: as given)
    } kSteps[] = {
        {"+sub\\a.txt", true, 0, nullptr},
        {"+sub\\A.TXT", false, ERROR_FILE_EXISTS, nullptr},
        {"+sub\\b.", true, 0, "sub\\b"},
        {"+sub\\c.txt", true, 0, nullptr},
        {"+other\\c.txt", true, 0, nullptr},
        {"-sub", false, 0, nullptr},
        {"+sub\\d.txt", false, ERROR_PATH_NOT_FOUND, nullptr},
        {"md sub", false, 0, nullptr},
        {"+sub\\d.txt", true, 0, nullptr},
        {"+sub\\a.txt", true, 0, nullptr},
    };
    // The same steps run by path and then through the held folder, starting from fresh folders, so
    // both ways must meet the same expectations.
    for (bool bHeld : {false, true}) {
        TempFolder folder;
        ASSERT_TRUE(folder.MakeFolder("sub"));
        ASSERT_TRUE(folder.MakeFolder("other"));
        // Declared after the temporary folder, so it is destroyed first.
        CZipTargetFolder held;
        for (const auto& step : kSteps) {
            SCOPED_TRACE(std::string(step.pszAction) + (bHeld ? " held" : " by path"));
            std::string action = step.pszAction;
            if (action == "-sub") {
                // RemoveDirectoryA takes only an empty folder, so the three files made in it so
                // far go first. The second file is listed as "b", without the dot it was asked for
                // with.
                for (const char* pszName : {"a.txt", "b", "c.txt"})
                    ASSERT_TRUE(::DeleteFileA(folder.PathOf(std::string("sub\\") + pszName).c_str()));
                ASSERT_TRUE(::RemoveDirectoryA(folder.PathOf("sub").c_str()));
                continue;
            }
            if (action == "md sub") {
                ASSERT_TRUE(folder.MakeFolder("sub"));
                continue;
            }
            std::string name = action.substr(1);
            CZipFile file;
            DWORD dwError = 0;
            // A null folder makes the call go by the path alone. The error is compared on success
            // too, where it must be 0.
            bool bCreated = file.CreateNew(folder.PathOf(name).c_str(), dwError, bHeld ? &held : nullptr);
            EXPECT_EQ(step.bCreated, bCreated);
            EXPECT_EQ(step.dwError, dwError);
            if (!bCreated)
                continue;
            file.Write("new", 3);
            file.Close();
            std::string shown = step.pszShownAs != nullptr ? step.pszShownAs : name;
            // The folder is asked for the name it lists, because opening "sub\b." would find the
            // file as well and not show that the dot was dropped.
            WIN32_FIND_DATAA found;
            HANDLE hFind = ::FindFirstFileA(folder.PathOf(shown).c_str(), &found);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
            ::FindClose(hFind);
            // The search returns the name without its folder, so "sub\b" is cut to "b" for the
            // comparison.
            EXPECT_EQ(shown.substr(shown.find('\\') + 1), found.cFileName);
            EXPECT_EQ("new", folder.ReadBytes(shown));
        }
    }
}
