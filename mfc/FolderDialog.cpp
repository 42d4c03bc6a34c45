/*
 * Runs the folder chooser on a copy of the start folder and stores the result only on success, so
 * a cancelled DoModal keeps the earlier choice.
 */
#include "mfc/FolderDialog.h"

CFolderDialog::CFolderDialog(LPCSTR lpszTitle, LPCSTR lpszStartFolder, UINT nFlags, HWND hParentWnd)
    : m_strTitle(lpszTitle), m_strStartFolder(lpszStartFolder), m_nFlags(nFlags), m_hParentWnd(hParentWnd)
{
}

INT_PTR CFolderDialog::DoModal()
{
    CString folder = m_strStartFolder;
    HWND hOwner = m_hParentWnd != nullptr ? m_hParentWnd : ::GetActiveWindow();
    if (!CPromptLayer::BrowseForFolder(hOwner, m_strTitle.IsEmpty() ? nullptr : (LPCSTR)m_strTitle, m_nFlags, folder))
        return IDCANCEL;
    m_strChosen = folder;
    return IDOK;
}
