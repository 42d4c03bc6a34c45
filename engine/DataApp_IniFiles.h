// CDataApp_IniFiles: one value in an INI file of a described program, with the operations that
// put it back or take it out. Paths may hold path macros, expanded for the program's two roots
// (its installation folder and main file) on the machine where the operation runs.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CDataApp_IniFiles : public CObject
{
    DECLARE_SERIAL(CDataApp_IniFiles)
public:
    CDataApp_IniFiles() = default;

    // Stream order: file, section, value, value name.
    void Serialize(CArchive& ar) override;

    // Sets the value, creating the file, section and value when missing. FALSE when the file
    // cannot be read or written.
    BOOL SetIniValue(LPCSTR pszAppPath, LPCSTR pszAppExePath) const;
    // Deletes the value, and its section when that is left empty; a missing file is TRUE.
    BOOL DeleteIniValue(LPCSTR pszAppPath, LPCSTR pszAppExePath) const;

    CString m_strFile;
    CString m_strSection;
    CString m_strValue;
    CString m_strValueName;

private:
    CString ExpandedFile(LPCSTR pszAppPath, LPCSTR pszAppExePath) const;
};
