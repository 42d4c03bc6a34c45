/*
 * Runs the file and folder helpers on a real tree on disk, one table row at a time. A row holds a
 * function that works on the tree and returns its findings as text, together with the text
 * expected. The test body builds a new tree for the row, cuts the tree's root out of the result so
 * that it does not depend on where the tree lies, and compares. Rows that delete or create files
 * therefore cannot disturb one another.
 */
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"

#include "mfc/tests/TempFolder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every row works on a tree of its own:
//   b.txt b(1).txt c.zbm c.zbm.001 hidden.txt (hidden) system.txt (system) readonly.dat (read-only)
//   sub\d.txt sub\deep\e.TXT my.folder\notes empty\ ; the files hold 46 bytes in all.
class Tree
{
public:
    Tree()
    {
        // The lengths 2, 3, 4, 5, 1, 1, 6, 7, 8 and 9 add up to the 46 bytes that the size row
        // expects; a change here changes that row and the listings.
        const char* files[][2] = {{"b.txt", "bb"}, {"b(1).txt", "bbb"}, {"c.zbm", "cccc"}, {"c.zbm.001", "ccccc"},
                                  {"hidden.txt", "h"}, {"system.txt", "s"}, {"readonly.dat", "rrrrrr"},
                                  {"sub\\d.txt", "ddddddd"}, {"sub\\deep\\e.TXT", "eeeeeeee"},
                                  {"my.folder\\notes", "nnnnnnnnn"}};
        for (const char* folder : {"sub", "sub\\deep", "my.folder", "empty"})
            m_folder.MakeFolder(folder);
        // The attributes are set after the writing, since a read-only file cannot be opened for
        // writing.
        for (const auto& file : files)
            m_folder.WriteBytes(file[0], file[1]);
        ::SetFileAttributesA(Path("hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        ::SetFileAttributesA(Path("system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
        ::SetFileAttributesA(Path("readonly.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    }

    std::string Path(const std::string& relative) const { return m_folder.PathOf(relative); }
    const std::string& Root() const { return m_folder.Path(); }

    // A result with the tree's root cut out of it.
    std::string Relative(const std::string& text) const
    {
        std::string result = text;
        // The root with its backslash goes first, so that "<root>\b.txt" shrinks to "b.txt". What
        // the second loop still finds is the root standing alone, which gets a visible mark.
        for (size_t pos; (pos = result.find(Root() + "\\")) != std::string::npos;)
            result.erase(pos, Root().size() + 1);
        for (size_t pos; (pos = result.find(Root())) != std::string::npos;)
            result.replace(pos, Root().size(), "<root>");
        return result;
    }

    // Everything below the root, sorted, folders with a trailing backslash.
    std::string Listing() const
    {
        std::vector<std::string> entries;
        Walk("", entries);
        // The order in which Windows lists a folder depends on the file system, so the entries are
        // sorted before they are compared.
        std::sort(entries.begin(), entries.end());
        std::string text;
        for (const std::string& entry : entries)
            text += (text.empty() ? "" : " ") + entry;
        return text;
    }

private:
    // The relative path is either empty or ends in a backslash, so names and the wildcard can be
    // appended to it directly.
    void Walk(const std::string& relative, std::vector<std::string>& entries) const
    {
        WIN32_FIND_DATAA data;
        HANDLE h = ::FindFirstFileA((Root() + "\\" + relative + "*").c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return;
        do {
            std::string name = data.cFileName;
            // Following "." would list the same folder again without end, and ".." would leave the
            // tree.
            if (name == "." || name == "..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                entries.push_back(relative + name + "\\");
                Walk(relative + name + "\\", entries);
            } else {
                entries.push_back(relative + name);
            }
        } while (::FindNextFileA(h, &data));
        ::FindClose(h);
    }

    TempFolder m_folder;
};

std::string Sorted(const CStringArray& array)
{
    std::vector<std::string> items;
    for (int i = 0; i < array.GetSize(); i++)
        items.push_back((LPCSTR)array[i]);
    std::sort(items.begin(), items.end());
    std::string text;
    // Each item brings its own leading blank, so the text can follow a flag directly and an empty
    // array adds nothing: "TRUE b.txt" or just "FALSE".
    for (const std::string& item : items)
        text += " " + item;
    return text;
}

std::string CurrentFolder()
{
    char folder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

struct Row
{
    const char* name;
    // The tree is const only as an object; a row may still change the files on disk.
    std::function<std::string(const Tree&)> run;
    // Written without the tree's root, in the form that Relative leaves.
    std::string expected;
};

std::string Flag(BOOL value)
{
    return value ? "TRUE" : "FALSE";
}

// Sorted by byte value, as Listing does it: "(" comes before ".", so b(1).txt stands ahead of
// b.txt.
const std::string kTreeListing =
    "b(1).txt b.txt c.zbm c.zbm.001 empty\\ hidden.txt my.folder\\ my.folder\\notes readonly.dat sub\\ sub\\d.txt "
    "sub\\deep\\ sub\\deep\\e.TXT system.txt";

// Some rows build their expected text from kTreeListing. Objects in one file are initialised from
// top to bottom, so the table has to stay below it.
const Row kRows[] = {
    {"UniqueFileName after b and b(1)", [](const Tree& t) { return std::string(UniqueFileName(t.Path("b.txt").c_str())); },
     "b(2).txt"},
    {"UniqueFileName of a free name", [](const Tree& t) { return std::string(UniqueFileName(t.Path("new.txt").c_str())); },
     "new.txt"},
    {"UniqueFileName in a folder with a dot",
     [](const Tree& t) { return std::string(UniqueFileName(t.Path("my.folder\\notes").c_str())); }, "my.folder\\notes(1)"},
    {"NextPartName after two parts", [](const Tree& t) { return std::string(NextPartName(t.Path("c.zbm").c_str())); },
     "c.zbm.002"},
    {"NextPartName of a missing file",
     [](const Tree& t) { return std::string(NextPartName(t.Path("missing.zbm").c_str())); }, "missing.zbm"},
    {"ListFiles skips hidden and system files",
     [](const Tree& t) {
         CStringArray files;
         // The pattern also fits hidden.txt and system.txt, which are left out, and sub\d.txt,
         // which lies a level deeper than this call looks.
         BOOL found = ListFiles(t.Root().c_str(), files, "*.txt", FALSE);
         return Flag(found) + Sorted(files);
     },
     "TRUE b(1).txt b.txt"},
    {"ListFiles with full paths appends",
     [](const Tree& t) {
         CStringArray files;
         files.Add("first");
         BOOL found = ListFiles(t.Root().c_str(), files, "*.zbm", TRUE);
         return Flag(found) + Sorted(files);
     },
     "TRUE c.zbm first"},
    {"ListFiles without a match",
     [](const Tree& t) {
         CStringArray files;
         BOOL found = ListFiles(t.Root().c_str(), files, "*.none", FALSE);
         return Flag(found) + Sorted(files);
     },
     "FALSE"},
    {"ListFilesRecursive by extension without regard to case",
     [](const Tree& t) {
         CStringArray files;
         // The filter is an extension here, not a wildcard. Unlike ListFiles, this call also
         // returns hidden and system files.
         ListFilesRecursive(t.Root().c_str(), files, ".TXT", FALSE);
         return Sorted(files);
     },
     " b(1).txt b.txt d.txt e.TXT hidden.txt system.txt"},
    {"ListFilesRecursive of everything with full paths",
     [](const Tree& t) {
         CStringArray files;
         // "*.*" stands for everything, including my.folder\notes, whose name has no dot.
         ListFilesRecursive(t.Root().c_str(), files, "*.*", TRUE);
         return Sorted(files);
     },
     " b(1).txt b.txt c.zbm c.zbm.001 hidden.txt my.folder\\notes readonly.dat sub\\d.txt sub\\deep\\e.TXT system.txt"},
    {"ListFolderEntries of the sub-folders",
     [](const Tree& t) {
         CStringArray names;
         // This entry must be gone afterwards: the call empties the array first, where ListFiles
         // appends.
         names.Add("replaced");
         // FALSE as the last argument asks for folders, TRUE for files. Only one level is read, so
         // sub\deep does not appear.
         BOOL found = ListFolderEntries(names, t.Root().c_str(), "*", FALSE);
         return Flag(found) + Sorted(names);
     },
     "TRUE empty my.folder sub"},
    {"ListFolderEntries of the files",
     [](const Tree& t) {
         CStringArray names;
         BOOL found = ListFolderEntries(names, t.Root().c_str(), "*.zbm*", TRUE);
         return Flag(found) + Sorted(names);
     },
     "TRUE c.zbm c.zbm.001"},
    {"ListFolderEntries of a missing folder keeps the array",
     [](const Tree& t) {
         CStringArray names;
         names.Add("kept");
         BOOL found = ListFolderEntries(names, t.Path("missing").c_str(), "*", TRUE);
         return Flag(found) + Sorted(names);
     },
     "FALSE kept"},
    {"ListFolderEntries of an empty folder",
     [](const Tree& t) {
         CStringArray names;
         // An existing folder without entries clears the array yet returns FALSE, just as a
         // missing folder does while keeping it. The return value alone does not tell the two
         // apart.
         names.Add("gone");
         BOOL found = ListFolderEntries(names, t.Path("empty").c_str(), "*", FALSE);
         return Flag(found) + Sorted(names);
     },
     "FALSE"},
    {"DeleteFilesInFolder deletes the plain files",
     [](const Tree& t) {
         // Hidden, system and read-only files stay, and the sub-folders are not entered.
         DeleteFilesInFolder(t.Root().c_str());
         return t.Listing();
     },
     "empty\\ hidden.txt my.folder\\ my.folder\\notes readonly.dat sub\\ sub\\d.txt sub\\deep\\ sub\\deep\\e.TXT system.txt"},
    {"DeleteTree without recursion or clearing",
     [](const Tree& t) {
         // Without clearing attributes only the read-only file survives; hidden and system files
         // go, unlike with DeleteFilesInFolder. The result is TRUE although a file stayed, so it
         // does not mean that everything was deleted.
         BOOL listed = DeleteTree(t.Root().c_str(), FALSE, FALSE);
         return Flag(listed) + " " + t.Listing();
     },
     "TRUE empty\\ my.folder\\ my.folder\\notes readonly.dat sub\\ sub\\d.txt sub\\deep\\ sub\\deep\\e.TXT"},
    {"DeleteTree of everything",
     [](const Tree& t) {
         BOOL listed = DeleteTree(t.Root().c_str(), TRUE, TRUE);
         // The listing is empty and adds nothing between the flags. IsFolderEmpty also answers
         // TRUE for a missing folder, so the row holds whether or not the root itself remains.
         return Flag(listed) + " " + t.Listing() + Flag(IsFolderEmpty(t.Root().c_str()));
     },
     "TRUE TRUE"},
    {"DeleteTree of a missing folder",
     [](const Tree& t) {
         BOOL listed = DeleteTree(t.Path("missing").c_str(), TRUE, TRUE);
         return Flag(listed) + " " + t.Listing();
     },
     "FALSE " + kTreeListing},
    {"GetFolderSize and CountFilesInTree",
     [](const Tree& t) {
         // Both walks include sub-folders and files with special attributes; a missing folder has
         // the size 0.
         ULONGLONG size = GetFolderSize(t.Root().c_str());
         int count = CountFilesInTree(t.Root().c_str());
         return std::to_string(size) + " " + std::to_string(count) + " " + std::to_string(GetFolderSize(t.Path("missing").c_str()));
     },
     "46 10 0"},
    {"IsFolderEmpty",
     [](const Tree& t) {
         return Flag(IsFolderEmpty(t.Path("empty").c_str())) + " " + Flag(IsFolderEmpty(t.Root().c_str())) + " " +
                Flag(IsFolderEmpty(t.Path("sub\\deep").c_str())) + " " + Flag(IsFolderEmpty(t.Path("missing").c_str()));
     },
     "TRUE FALSE FALSE TRUE"},
    {"CreateFolderPath makes the parents",
     [](const Tree& t) {
         std::string before = CurrentFolder();
         // The path may end in a backslash. The current folder is compared too, because it belongs
         // to the whole process and must not move.
         int result = CreateFolderPath(t.Path("new\\deeper\\").c_str());
         // The expected text is the usual listing with the two new folders put in before
         // readonly.dat, where they sort.
         return std::to_string(result) + " " + (CurrentFolder() == before ? "kept" : "moved") + " " + t.Listing();
     },
     "0 kept " + std::string(kTreeListing).insert(kTreeListing.find("readonly.dat"), "new\\ new\\deeper\\ ")},
    {"CreateFolderPath of an existing folder",
     [](const Tree& t) {
         std::string before = CurrentFolder();
         // An existing folder gives -1 just as a failure does, so -1 does not mean that the folder
         // is absent.
         int result = CreateFolderPath(t.Path("sub\\deep").c_str());
         return std::to_string(result) + " " + (CurrentFolder() == before ? "kept" : "moved");
     },
     "-1 kept"},
    {"CreateFolderPath below a file makes nothing anywhere",
     [](const Tree& t) {
         ::SetCurrentDirectoryA(t.Path("sub").c_str());
         // No folder can be made below the file b.txt. The current folder is set to sub
         // beforehand, so a folder made there by mistake would show up in the listing.
         int result = CreateFolderPath(t.Path("b.txt\\x\\y").c_str());
         return std::to_string(result) + " " + t.Relative(CurrentFolder()) + " " + t.Listing();
     },
     "-1 sub " + kTreeListing},
    {"CreateUniqueTempFolder leaves just its folder",
     [](const Tree& t) {
         std::string folder = (LPCSTR)CreateUniqueTempFolder((t.Path("empty") + "\\").c_str());
         std::string name = t.Relative(folder);
         // "empty\ZBM" has 9 characters and "Temp" has 4, so more than 13 requires something
         // between them.
         bool named = name.size() > 13 && name.compare(0, 9, "empty\\ZBM") == 0 &&
                      name.compare(name.size() - 4, 4, "Temp") == 0;
         // RemoveDirectoryA succeeds only on an empty folder, which also proves that no file was
         // left inside.
         bool removed = ::RemoveDirectoryA(folder.c_str());
         return (named && removed ? "named " : name + " ") + t.Listing();
     },
     "named " + kTreeListing},
};

class FileUtilitiesTest : public ::testing::TestWithParam<Row>
{
protected:
    FileUtilitiesTest() : m_savedFolder(CurrentFolder()) {}
    ~FileUtilitiesTest() override { ::SetCurrentDirectoryA(m_savedFolder.c_str()); }

    std::string m_savedFolder;
};

TEST_P(FileUtilitiesTest, OnATemporaryTree)
{
    std::string result;
    {
        // The tree ends with this block. The current folder is moved back before that, since
        // Windows does not remove a folder that is a process's current one.
        Tree tree;
        result = tree.Relative(GetParam().run(tree));
        ::SetCurrentDirectoryA(m_savedFolder.c_str());
    }
    // The generated tests are numbered by position, so the message adds the row's name.
    EXPECT_EQ(GetParam().expected, result) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Rows, FileUtilitiesTest, ::testing::ValuesIn(kRows));

}
