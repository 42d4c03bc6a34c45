/*
 * Checks how CPathParts splits a path into drive, directory, name, extension and arguments, and
 * how AddSeparator ends a path. Both tests run over tables of cases: each row holds the input and
 * the expected results, and the loop builds a fresh object from it. SCOPED_TRACE names the failing
 * path in the first test, since one loop body serves all rows.
 */
#include "foundation/PathParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Asks for the valid indices, 0 up to the component count less one, so a path without folders
// gives an empty list.
std::vector<std::string> PathsUpTo(const CPathParts& parts)
{
    std::vector<std::string> paths;
    for (int i = 0; i < parts.GetComponentCount(); ++i)
        paths.push_back((LPCSTR)parts.GetPathUpTo(i));
    return paths;
}

}  // namespace

TEST(CPathParts, PartsAndComponents)
{
    struct Case
    {
        const char* text;
        // When TRUE the last piece counts as a folder: "C:\a\b" gives the directory "\a\b\" and no
        // name.
        BOOL bNameIsFolder;
        BOOL bHasArguments;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        const char* arguments;
        // A drive does not make a path absolute: "C:sub\f" is relative. A bare "file" is not
        // reported as relative, as it has no directory.
        BOOL bRelative;
        BOOL bAbsoluteWithDrive;
        // Each entry keeps the drive or leading backslashes and has no closing separator. A share
        // counts its server as the first component: "\\server", then "\\server\share".
        std::vector<std::string> pathsUpTo;
    };
    const Case cases[] = {
        {"C:\\a\\b\\file.txt", FALSE, FALSE, "C:", "\\a\\b\\", "file", "txt", "", FALSE, TRUE, {"C:\\a", "C:\\a\\b"}},
        {"C:/a/b/file.tar.gz", FALSE, FALSE, "C:", "\\a\\b\\", "file.tar", "gz", "", FALSE, TRUE, {"C:\\a", "C:\\a\\b"}},
        {"C:\\a\\b", TRUE, FALSE, "C:", "\\a\\b\\", "", "", "", FALSE, TRUE, {"C:\\a", "C:\\a\\b"}},
        {"C:\\a\\b.d", TRUE, FALSE, "C:", "\\a\\b.d\\", "", "", "", FALSE, TRUE, {"C:\\a", "C:\\a\\b.d"}},
        {"C:\\", FALSE, FALSE, "C:", "\\", "", "", "", FALSE, TRUE, {}},
        {"\\\\server\\share\\dir\\f", FALSE, FALSE, "", "\\\\server\\share\\dir\\", "f", "", "", FALSE, FALSE,
         {"\\\\server", "\\\\server\\share", "\\\\server\\share\\dir"}},
        {"\\top\\f.x", FALSE, FALSE, "", "\\top\\", "f", "x", "", FALSE, FALSE, {"\\top"}},
        {"a\\b\\f.x", FALSE, FALSE, "", "a\\b\\", "f", "x", "", TRUE, FALSE, {"a", "a\\b"}},
        {"folder", TRUE, FALSE, "", "folder\\", "", "", "", TRUE, FALSE, {"folder"}},
        {"C:sub\\f", FALSE, FALSE, "C:", "sub\\", "f", "", "", TRUE, FALSE, {"C:sub"}},
        {"file", FALSE, FALSE, "", "", "file", "", "", FALSE, FALSE, {}},
        {".hidden", FALSE, FALSE, "", "", "", "", "", FALSE, FALSE, {}},
        {"\"C:\\Program Files\\Vaultra\\Vaultra.exe\" -e -job \"My Job\"", FALSE, TRUE, "C:",
         "\\Program Files\\Vaultra\\", "Vaultra", "exe", "-e -job \"My Job\"", FALSE, TRUE,
         {"C:\\Program Files", "C:\\Program Files\\Vaultra"}},
        {"\"C:\\With Blank\\x.exe\"", FALSE, FALSE, "C:", "\\With Blank\\", "x", "exe", "", FALSE, TRUE,
         {"C:\\With Blank"}},
        {"C:\\tool.exe   /s", FALSE, TRUE, "C:", "\\", "tool", "exe", "/s", FALSE, TRUE, {}},
        {"", FALSE, FALSE, "", "", "", "", "", FALSE, FALSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPathParts parts(c.text, c.bNameIsFolder, c.bHasArguments);
        // The text comes back as given, forward slashes and quotes included, though the directory
        // has backslashes only.
        EXPECT_EQ(c.text, parts.GetText());
        EXPECT_EQ(c.drive, parts.GetDrive());
        EXPECT_EQ(c.directory, parts.GetDirectory());
        EXPECT_EQ(c.name, parts.GetName());
        EXPECT_EQ(c.extension, parts.GetExtension());
        EXPECT_EQ(c.arguments, parts.GetArguments());
        EXPECT_EQ(c.bRelative, parts.IsRelative());
        EXPECT_EQ(c.bAbsoluteWithDrive, parts.IsAbsoluteWithDrive());
        EXPECT_EQ(*c.name != '\0', !!parts.HasName());
        EXPECT_EQ(c.pathsUpTo, PathsUpTo(parts));
        // Index -1 gives the directory without the drive, and the index just past the last
        // component gives an empty text.
        EXPECT_EQ(c.directory, parts.GetPathUpTo(-1));
        EXPECT_EQ("", parts.GetPathUpTo(parts.GetComponentCount()));
    }
}

TEST(AddSeparator, OnlyWhereNoneEnds)
{
    struct Case
    {
        const char* path;
        // Chooses the separator to add. One of either kind already at the end is kept, so "a\"
        // stays as it is even with TRUE.
        BOOL bUseSlash;
        const char* result;
    };
    const Case cases[] = {
        {"", FALSE, ""},           {"C:", FALSE, "C:\\"},     {"a", TRUE, "a/"},
        {"a\\", FALSE, "a\\"},     {"a/", FALSE, "a/"},       {"a\\", TRUE, "a\\"},
    };
    for (const Case& c : cases) {
        CString path(c.path);
        AddSeparator(path, c.bUseSlash);
        EXPECT_EQ(c.result, path);
    }
}
