/*
 * Checks how a path is split into prefix, drive, folder, title and extension, and how these parts
 * are joined again. The joined path need not equal the input, because separators are dropped or
 * added on the way.
 */
#include "zip/ZipPathComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Split
{
    const char* path;
    const char* prefix;
    const char* drive;
    const char* dir;
    const char* title;
    const char* ext;
    const char* filePath;
    const char* fullPath;
};

TEST(ZipPathComponentTest, SplitsPaths)
{
    // The extension starts after the last dot of the name, so "file.tar.gz" gives "file.tar" and
    // "gz", and ".profile" has an empty title. A dot in the folder, as in "a.b\c", does not count.
    // Joining puts in a backslash: "C:name.txt" comes back as "C:\name.txt", and "dir/sub/f.x"
    // keeps its own slash but gets a backslash before the name.
    const Split table[] = {
        {"\\\\?\\UNC\\server\\share\\f.txt", "\\\\?\\UNC\\", "", "server\\share", "f", "txt",
         "\\\\?\\UNC\\server\\share", "\\\\?\\UNC\\server\\share\\f.txt"},
        {"\\\\server\\share\\f", "\\\\", "", "server\\share", "f", "", "\\\\server\\share",
         "\\\\server\\share\\f"},
        {"\\\\?\\C:\\a\\b.c", "\\\\?\\", "C:", "a", "b", "c", "\\\\?\\C:\\a", "\\\\?\\C:\\a\\b.c"},
        // The folder loses its leading separator; the drive and the folder keep one between them.
        {"C:\\a\\b\\file.tar.gz", "", "C:", "a\\b", "file.tar", "gz", "C:\\a\\b", "C:\\a\\b\\file.tar.gz"},
        {"C:\\", "", "C:", "", "", "", "C:", "C:"},
        {"C:name.txt", "", "C:", "", "name", "txt", "C:", "C:\\name.txt"},
        {"dir/sub/f.x", "", "", "dir/sub", "f", "x", "dir/sub", "dir/sub\\f.x"},
        {"plain", "", "", "", "plain", "", "", "plain"},
        {".profile", "", "", "", "", "profile", "", ".profile"},
        {"a.b\\c", "", "", "a.b", "c", "", "a.b", "a.b\\c"},
    };
    for (const Split& s : table) {
        SCOPED_TRACE(s.path);
        CZipPathComponent zpc(s.path);
        EXPECT_EQ(s.prefix, std::string(zpc.GetFilePrefix()));
        EXPECT_EQ(s.drive, std::string(zpc.GetFileDrive()));
        EXPECT_EQ(s.dir, std::string(zpc.GetFileDir()));
        EXPECT_EQ(s.title, std::string(zpc.GetFileTitle()));
        EXPECT_EQ(s.ext, std::string(zpc.GetFileExt()));
        EXPECT_EQ(s.filePath, std::string(zpc.GetFilePath()));
        EXPECT_EQ(s.fullPath, std::string(zpc.GetFullPath()));
    }
}

TEST(ZipPathComponentTest, NameAndPathWithoutDrive)
{
    CZipPathComponent zpc("C:\\backup\\data\\mail.dbx");
    EXPECT_EQ("mail.dbx", std::string(zpc.GetFileName()));
    EXPECT_EQ("backup\\data\\mail.dbx", std::string(zpc.GetNoDrive()));
    // All three trailing separators go, of both kinds, and the one inside stays; appending then
    // puts a single backslash back.
    CString sz("a\\b\\//");
    CZipPathComponent::RemoveSeparators(sz);
    EXPECT_EQ("a\\b", std::string(sz));
    CZipPathComponent::AppendSeparator(sz);
    EXPECT_EQ("a\\b\\", std::string(sz));
}

}  // namespace
