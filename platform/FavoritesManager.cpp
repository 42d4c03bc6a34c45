/*
 * Walks a favourites folder through ListFolder, which calls itself for sub-folders and keeps
 * adding to the list and total that LoadFolder has just cleared.
 */
#include "platform/FavoritesManager.h"

#include "mfc/FileFind.h"

#include <shlobj.h>

namespace {

const DWORD kLeftOut = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_REPARSE_POINT;

}  // namespace

int CFavoritesManager::Load()
{
    char szFolder[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_FAVORITES, nullptr, SHGFP_TYPE_CURRENT, szFolder)) ||
        szFolder[0] == '\0') {
        LoadFolder("");
        return 0;
    }
    return LoadFolder(szFolder);
}

int CFavoritesManager::LoadFolder(LPCSTR pszFolder)
{
    m_favorites.RemoveAll();
    m_nSize = 0;
    m_strFolder = pszFolder;
    if (m_strFolder.IsEmpty())
        return 0;
    ListFolder(m_strFolder);
    return 1;
}

void CFavoritesManager::ListFolder(const CString& strFolder)
{
    CStringArray subFolders;
    CFileFind finder;
    BOOL bMore = finder.FindFile(strFolder + "\\*");
    while (bMore) {
        // FindNextFile makes the next entry current and tells whether another follows, so the
        // entry is read even when bMore has just become false.
        bMore = finder.FindNextFile();
        if (finder.IsDots() || finder.MatchesMask(kLeftOut))
            continue;
        if (finder.IsDirectory()) {
            subFolders.Add(finder.GetFilePath());
            continue;
        }
        m_favorites.Add(finder.GetFilePath());
        ULONGLONG uTotal = (ULONGLONG)m_nSize + finder.GetLength();
        // The sum is made in 64 bits, so it cannot wrap; once at the limit it stays there.
        m_nSize = uTotal > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)uTotal;
    }
    finder.Close();
    // Sub-folders wait until Close, so one search is open at a time however deep the tree.
    for (INT_PTR i = 0; i < subFolders.GetSize(); ++i)
        ListFolder(subFolders[i]);
}
