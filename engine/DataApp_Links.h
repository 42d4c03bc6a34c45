// CDataApp_Links: one shortcut of a described program (a shell link, or an Internet shortcut),
// with the operations that create it again or delete it.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CDataApp_Links : public CObject
{
    DECLARE_SERIAL(CDataApp_Links)
public:
    CDataApp_Links() = default;

    // Stream order: internet shortcut, target, arguments, comment, hot key (16 bits), icon
    // location, show command, icon index, working folder, save path.
    void Serialize(CArchive& ar) override;

    // Writes the shortcut to the save path, making its folder when missing; the file gets the
    // extension ".lnk" (".url" for an Internet shortcut). FALSE when it cannot be written.
    BOOL CreateLink(LPCSTR pszAppPath, LPCSTR pszAppExePath) const;
    // Deletes the shortcut CreateLink writes (GetLinkPath) when it exists; a missing one is TRUE.
    BOOL DeleteLink(LPCSTR pszAppPath, LPCSTR pszAppExePath) const;
    // The expanded save path with its extension forced, as CreateLink writes it.
    CString GetLinkPath(LPCSTR pszAppPath, LPCSTR pszAppExePath) const;

    DWORD m_bUrl = 0;
    CString m_strTarget;
    CString m_strArguments;
    CString m_strComment;
    WORD m_wHotKey = 0;
    CString m_strIconLocation;
    DWORD m_nShowCmd = 0;
    DWORD m_nIconIndex = 0;
    CString m_strWorkingDir;
    CString m_strSavePath;
};
