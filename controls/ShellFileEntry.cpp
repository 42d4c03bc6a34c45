/*
 * Builds a file entry whose starting tick follows its folder's state, provided the file has a
 * path.
 */
#include "controls/ShellFileEntry.h"

CShellFileEntry::CShellFileEntry(HTREEITEM hFolder, LPCSTR pszName, LPCSTR pszPath, int nFolderState)
    : m_hFolder(hFolder), m_strName(pszName), m_strPath(pszPath), m_nState(1)
{
    SetState(StateFromFolder(nFolderState));
}

int CShellFileEntry::StateFromFolder(int nFolderState)
{
    return nFolderState == 2 || nFolderState == 4 ? 2 : 1;
}
