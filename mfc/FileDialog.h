// CFileDialog: the system's open or save file dialog, asked through the prompt layer so that tests
// and unattended runs answer it without a window. The filter separates its strings with '|' and
// ends with "||". m_ofn may be changed before DoModal (a title, a larger lpstrFile buffer for
// several files); its pointers lead into this object, which therefore cannot be copied.
#pragma once

#include "mfc/PromptLayer.h"

class CFileDialog
{
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         HWND hParentWnd = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when a file was chosen, else IDCANCEL. Without an owner the thread's active window owns it.
    virtual INT_PTR DoModal();

    // The chosen file (the first one when several were chosen), its name, its extension without
    // the dot and its name without the extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    // The walk over the chosen files: NULL when there are none. GetNextPathName gives each full path
    // and sets pos to NULL after the last.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAMEA m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    CString m_strFilter;   // NUL separated, as the system reads it
    CString m_strDefExt;
    char m_szFileName[MAX_PATH];
    char m_szFileTitle[MAX_PATH];
};
