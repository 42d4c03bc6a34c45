// The shell folder tree's records: item id lists held and freed through the shell allocator,
// folder records made from a path, and file entries whose state is 1 or 2 only.
#include "controls/Pidl.h"
#include "controls/ShellAllocator.h"
#include "controls/ShellFolderRecord.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string.h>
#include <vector>

namespace {

// An id list of items of the given byte counts (each filled with its index).
std::vector<BYTE> MakeList(const std::vector<USHORT>& counts)
{
    // Each item starts with its own byte count, low byte first, and the count includes those two
    // bytes. {8, 12} gives 8 + 12 bytes and a two-byte zero terminator, 22 in all.
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < counts.size(); ++i) {
        bytes.push_back((BYTE)counts[i]);
        bytes.push_back((BYTE)(counts[i] >> 8));
        // Starts at 2 because the count's own bytes are already written.
        for (USHORT n = 2; n < counts[i]; ++n)
            bytes.push_back((BYTE)(i + 1));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

TEST(Pidl, SizeIsTheItemsPlusThree)
{
    std::vector<BYTE> list = MakeList({8, 12});
    // 8 + 12 for the items, 2 for the terminator and 1 more make 23; the empty list below has only
    // the last two parts, 3.
    EXPECT_EQ(23u, CPidl::GetSize(reinterpret_cast<LPCITEMIDLIST>(list.data())));
    std::vector<BYTE> empty = MakeList({});
    EXPECT_EQ(3u, CPidl::GetSize(reinterpret_cast<LPCITEMIDLIST>(empty.data())));
    EXPECT_EQ(0u, CPidl::GetSize(nullptr));
}

TEST(Pidl, ACopyHoldsTheItemsTheTerminatorAndAZeroByte)
{
    ASSERT_NE(nullptr, GetShellAllocator());
    EXPECT_EQ(GetShellAllocator(), GetShellAllocator());
    std::vector<BYTE> list = MakeList({8, 12});
    CPidl pidl(reinterpret_cast<LPCITEMIDLIST>(list.data()));
    ASSERT_FALSE(pidl.IsEmpty());
    EXPECT_NE((void*)list.data(), (void*)pidl.Get());
    EXPECT_EQ(0, memcmp(list.data(), pidl.Get(), 22));
    // Index 22 is the byte just past the terminator, the one extra byte that GetSize counts.
    EXPECT_EQ(0, reinterpret_cast<const BYTE*>(pidl.Get())[22]);
    // An allocator may report a block larger than was asked for, so this is a lower bound.
    EXPECT_GE((size_t)GetShellAllocator()->GetSize(pidl.Get()), 23u);

    CPidl other;
    EXPECT_TRUE(other.CopyFrom(pidl.Get()));
    // Copying null counts as success and drops the list held before.
    EXPECT_TRUE(other.CopyFrom(nullptr));
    EXPECT_TRUE(other.IsEmpty());
    pidl.Free();
    // A second Free finds nothing to free and must do no harm.
    pidl.Free();
    EXPECT_TRUE(pidl.IsEmpty());
}

TEST(ShellFolderRecord, AFolderRecordComesFromAPathAndGivesItBack)
{
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("Docs"));
    std::string path = folder.PathOf("Docs");
    std::unique_ptr<CShellFolderRecord> pRecord(CShellFolderRecord::FromPath(path.c_str()));
    ASSERT_NE(nullptr, pRecord);
    // Case is ignored because the path has gone through the shell and back.
    EXPECT_EQ(0, CString(path.c_str()).CompareNoCase(pRecord->GetPath()));
    ASSERT_NE(nullptr, pRecord->GetPidl());
    // Both copies of the list hold the same items, in two blocks of their own.
    EXPECT_NE((void*)pRecord->GetPidl(), (void*)pRecord->m_pidlCopy.Get());
    UINT nSize = CPidl::GetSize(pRecord->GetPidl());
    EXPECT_EQ(nSize, CPidl::GetSize(pRecord->m_pidlCopy.Get()));
    EXPECT_EQ(0, memcmp(pRecord->GetPidl(), pRecord->m_pidlCopy.Get(), nSize));
    EXPECT_EQ(1, pRecord->m_nFirstWord);
    EXPECT_EQ(0, pRecord->m_nSecondWord);

    EXPECT_EQ(nullptr, CShellFolderRecord::FromPath(folder.PathOf("missing").c_str()));
    // A record without an id list is valid and has an empty path.
    CShellFolderRecord empty(nullptr);
    EXPECT_TRUE(empty.GetPath().IsEmpty());
}

TEST(ShellFolderRecord, FileEntriesHoldOneOrTwoFromTheirFolder)
{
    // Only folder states 2 and 4 give a file state 2; the others give 1.
    const int kExpected[] = {1, 1, 2, 1, 2, 1};   // folder states 0 to 5
    CShellFolderRecord record(nullptr);
    for (int nFolder = 0; nFolder <= 5; ++nFolder) {
        CShellFileEntry* pEntry = record.AddFileEntry(new CShellFileEntry(nullptr, "a.txt", "C:\\a.txt", nFolder));
        EXPECT_EQ(kExpected[nFolder], pEntry->GetState()) << "folder state " << nFolder;
    }
    EXPECT_EQ(6, record.GetFileCount());
    CShellFileEntry* pEntry = record.GetFileEntry(0);
    // SetState maps differently from the constructor: 3 becomes 2 here, while a folder state of 3
    // gave 1 above.
    for (int nState : {3, 4, 2}) {
        pEntry->SetState(nState);
        EXPECT_EQ(2, pEntry->GetState()) << nState;
    }
    for (int nState : {0, 1, 5}) {
        pEntry->SetState(nState);
        EXPECT_EQ(1, pEntry->GetState()) << nState;
    }
    // A 64-bit size is kept whole.
    pEntry->m_uSize = 0x123456789ull;
    // The value needs 33 bits; cut to 32 it would read 0x23456789.
    EXPECT_EQ(0x123456789ull, record.GetFileEntry(0)->m_uSize);
    record.RemoveFileEntries();
    EXPECT_EQ(0, record.GetFileCount());
}

}  // namespace
