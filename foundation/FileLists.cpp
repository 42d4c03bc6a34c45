/*
 * Walks folders with FindFirstFileA and FindNextFileA and hands the entries to callbacks.
 * ForEachEntry covers one folder; ForEachFileInTree repeats it for the sub-folders that are not
 * links, and the callbacks list, count or add up sizes. DeleteTree recurses by itself, because it
 * must also remove each sub-folder after its content. Nothing is kept between calls.
 */
#include "foundation/FileLists.h"

#include <functional>

namespace {

const DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsDots(const WIN32_FIND_DATAA& data)
{
    return strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0;
}

bool IsFolder(const WIN32_FIND_DATAA& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A junction or folder link leads elsewhere: walking into it would count, list or delete the
// user's data outside the tree, and a link back up the tree would never end.
bool IsLinkedFolder(const WIN32_FIND_DATAA& data)
{
    return IsFolder(data) && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Calls the visitor for every entry of folder\pattern except "." and ".."; false when the listing
// cannot start.
bool ForEachEntry(const CString& strFolder, LPCSTR pszPattern, const std::function<void(const WIN32_FIND_DATAA&)>& visit)
{
    WIN32_FIND_DATAA data;
    // The first entry comes with the handle, so the loop visits before it asks for the next one.
    HANDLE hFind = ::FindFirstFileA(strFolder + "\\" + pszPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (!IsDots(data))
            visit(data);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return true;
}

// Visits every file of the tree with its folder.
void ForEachFileInTree(const CString& strFolder, const std::function<void(const CString&, const WIN32_FIND_DATAA&)>& visit)
{
    // The result is dropped: a sub-folder that cannot be listed adds nothing, and the walk goes on
    // with its siblings.
    ForEachEntry(strFolder, "*", [&](const WIN32_FIND_DATAA& data) {
        if (IsLinkedFolder(data))
            return;
        if (IsFolder(data))
            ForEachFileInTree(strFolder + "\\" + data.cFileName, visit);
        else
            visit(strFolder, data);
    });
}

CString ExtensionOf(LPCSTR pszName)
{
    // The dot stays in the result: "a.tar.gz" gives ".gz", and "README" gives an empty string.
    const char* pszDot = strrchr(pszName, '.');
    return pszDot == nullptr ? CString() : CString(pszDot);
}

}

BOOL ListFiles(LPCSTR pszFolder, CStringArray& files, LPCSTR pszPattern, BOOL bFullPaths)
{
    CString strFolder = pszFolder;
    // The result is TRUE as soon as some entry matches, even when it is a folder or a hidden file
    // and nothing is added.
    return ForEachEntry(strFolder, pszPattern, [&](const WIN32_FIND_DATAA& data) {
        if ((data.dwFileAttributes & kNotPlain) == 0)
            files.Add(bFullPaths ? strFolder + "\\" + data.cFileName : CString(data.cFileName));
    });
}

void ListFilesRecursive(LPCSTR pszFolder, CStringArray& files, LPCSTR pszExtension, BOOL bFullPaths)
{
    CString strExtension = pszExtension;
    bool bAll = strExtension.IsEmpty() || strExtension == "*.*";
    ForEachFileInTree(pszFolder, [&](const CString& strFolder, const WIN32_FIND_DATAA& data) {
        // Hidden and system files are taken too, unlike in ListFiles. The extension must come with
        // its dot, since ExtensionOf keeps it.
        if (bAll || ExtensionOf(data.cFileName).CompareNoCase(strExtension) == 0)
            files.Add(bFullPaths ? strFolder + "\\" + data.cFileName : CString(data.cFileName));
    });
}

BOOL ListFolderEntries(CStringArray& names, LPCSTR pszFolder, LPCSTR pszPattern, BOOL bFiles)
{
    // Names are gathered aside so that a failed listing leaves the caller's array as it was. A
    // listing that starts but finds nothing suitable still empties the array and gives FALSE.
    CStringArray found;
    bool bListed = ForEachEntry(pszFolder, pszPattern, [&](const WIN32_FIND_DATAA& data) {
        bool bPlain = (data.dwFileAttributes & kNotPlain) == 0;
        if (bFiles ? bPlain : IsFolder(data))
            found.Add(data.cFileName);
    });
    if (bListed)
        names.Copy(found);
    return !found.IsEmpty();
}

void DeleteFilesInFolder(LPCSTR pszFolder)
{
    // The listing is finished before the first file goes, so deleting never changes a folder while
    // it is being enumerated.
    CStringArray files;
    ListFiles(pszFolder, files, "*.*", TRUE);
    for (int i = 0; i < files.GetSize(); i++)
        ::DeleteFileA(files[i]);
}

BOOL DeleteTree(LPCSTR pszFolder, BOOL bClearReadOnly, BOOL bRecurse)
{
    CString strFolder = pszFolder;
    // RemoveDirectoryA takes only an empty folder, so the content goes first; a file that cannot
    // be deleted keeps the folders above it. The result tells only whether this folder could be
    // listed, not whether everything went. Hidden and system files are deleted as well.
    return ForEachEntry(strFolder, "*.*", [&](const WIN32_FIND_DATAA& data) {
        CString strPath = strFolder + "\\" + data.cFileName;
        if (IsFolder(data)) {
            if (bRecurse) {
                // Only the link itself goes; what it leads to stays.
                if (!IsLinkedFolder(data))
                    DeleteTree(strPath, bClearReadOnly, bRecurse);
                ::RemoveDirectoryA(strPath);
            }
            return;
        }
        // DeleteFileA refuses a read-only file; only that bit is cleared.
        if (bClearReadOnly && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
            ::SetFileAttributesA(strPath, data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        ::DeleteFileA(strPath);
    });
}

ULONGLONG GetFolderSize(LPCSTR pszFolder)
{
    ULONGLONG nTotal = 0;
    ForEachFileInTree(pszFolder, [&nTotal](const CString&, const WIN32_FIND_DATAA& data) {
        // The cast comes before the shift because a DWORD cannot be shifted by 32 bits. High 1 and
        // low 5 give 4294967301.
        nTotal += ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    });
    return nTotal;
}

int CountFilesInTree(LPCSTR pszFolder)
{
    int nCount = 0;
    ForEachFileInTree(pszFolder, [&nCount](const CString&, const WIN32_FIND_DATAA&) { nCount++; });
    return nCount;
}

BOOL IsFolderEmpty(LPCSTR pszFolder)
{
    // Counts the entries themselves: a drive root lists no "." and "..".
    bool bEmpty = true;
    ForEachEntry(pszFolder, "*.*", [&bEmpty](const WIN32_FIND_DATAA&) { bEmpty = false; });
    return bEmpty;
}
