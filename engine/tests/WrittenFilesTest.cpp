// The files a run wrote go with its undo under whatever names it gave them, read-only ones too;
// a file that someone else moved under one of those names meanwhile (the earlier backup put back
// by another copy of the program) stays.
#include "engine/WrittenFiles.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(WrittenFiles, AnUndoDeletesOnlyTheRunsOwnFiles)
{
    TempFolder folder;
    CWrittenFiles written;
    for (const char* pszName : {"B.000.new", "B.001.new", "B.zbm.new"}) {
        ASSERT_TRUE(folder.WriteBytes(pszName, "the run's"));
        written.Add(folder.PathOf(pszName).c_str());
    }
    ASSERT_TRUE(::MoveFileA(folder.PathOf("B.000.new").c_str(), folder.PathOf("B.000").c_str()));
    written.Renamed(folder.PathOf("B.000.new").c_str(), folder.PathOf("B.000").c_str());
    ASSERT_TRUE(::MoveFileA(folder.PathOf("B.001.new").c_str(), folder.PathOf("B.001").c_str()));
    written.Renamed(folder.PathOf("B.001.new").c_str(), folder.PathOf("B.001").c_str());
    ::SetFileAttributesA(folder.PathOf("B.001").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(written.IsOwn(folder.PathOf("B.000").c_str()));
    // The earlier backup's part, set aside before, put back under the name over the run's.
    ASSERT_TRUE(folder.WriteBytes("B.000.old", "the earlier backup's"));
    ASSERT_TRUE(::MoveFileExA(folder.PathOf("B.000.old").c_str(), folder.PathOf("B.000").c_str(),
                              MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(written.IsOwn(folder.PathOf("B.000").c_str()));

    written.DeleteAll();
    EXPECT_EQ("the earlier backup's", folder.ReadBytes("B.000"));
    for (const char* pszName : {"B.001", "B.zbm.new", "B.000.new", "B.001.new"})
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder.PathOf(pszName).c_str())) << pszName;
    EXPECT_EQ(0, written.GetSize());
}

}  // namespace
