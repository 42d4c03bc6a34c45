// CFavoritesManager: the Internet favourites of the current user, as the Favorites item needs
// them: every plain file below the user's Favorites folder (its sub-folders included), with their
// number and total size. Hidden and system files are left out, and so are links (reparse points):
// a folder link is never entered, so a link to an ancestor cannot make the walk go round.
//
// Used on one thread at a time.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

class CFavoritesManager
{
public:
    CFavoritesManager() = default;
    ~CFavoritesManager() = default;
    CFavoritesManager(const CFavoritesManager&) = delete;
    CFavoritesManager& operator=(const CFavoritesManager&) = delete;

    // Lists the favourites of the user's Favorites folder anew: 1, or 0 when the system names no
    // Favorites folder (the list is then empty).
    int Load();
    // The same for a folder given by the caller.
    int LoadFolder(LPCSTR pszFolder);

    int GetFavoritesCount() const { return (int)m_favorites.GetSize(); }
    // Bytes of the listed files, held at 0xFFFFFFFF when they pass it.
    DWORD GetFavoritesSize() const { return m_nSize; }
    // The full path of every listed favourite, each below the folder loaded; the manager owns it.
    CStringArray* GetFavoritesArray() { return &m_favorites; }
    const CString& GetFolder() const { return m_strFolder; }

private:
    void ListFolder(const CString& strFolder);

    CString m_strFolder;
    CStringArray m_favorites;
    DWORD m_nSize = 0;
};
