// CFolderDialog: the shell's folder chooser, asked through the prompt layer so that tests and
// unattended runs answer it without a window.
#pragma once

#include "mfc/PromptLayer.h"

class CFolderDialog
{
public:
    // lpszStartFolder: the folder shown chosen when the dialog opens (NULL: none).
    explicit CFolderDialog(LPCSTR lpszTitle = nullptr, LPCSTR lpszStartFolder = nullptr,
                           UINT nFlags = BIF_RETURNONLYFSDIRS, HWND hParentWnd = nullptr);

    // IDOK when a folder was chosen, else IDCANCEL. Without an owner the thread's active window owns it.
    INT_PTR DoModal();
    // The chosen folder; empty until one was chosen.
    CString GetPathName() const { return m_strChosen; }

    CString m_strTitle;
    CString m_strStartFolder;
    UINT m_nFlags;
    HWND m_hParentWnd;

private:
    CString m_strChosen;
};
