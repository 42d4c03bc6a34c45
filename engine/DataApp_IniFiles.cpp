/*
 * Puts one value of an INI file back or takes it out, and streams the record that describes it.
 * Both operations expand the stored path for the program's two roots, load the existing file,
 * change the loaded contents and write them back, so the read has to come before the change.
 */
#include "engine/DataApp_IniFiles.h"

#include "classlib/IniFile.h"
#include "engine/ItemJobHost.h"
#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApp_IniFiles, CObject, 0)

void CDataApp_IniFiles::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strFile << m_strSection << m_strValue << m_strValueName;
    else
        ar >> m_strFile >> m_strSection >> m_strValue >> m_strValueName;
}

CString CDataApp_IniFiles::ExpandedFile(LPCSTR pszAppPath, LPCSTR pszAppExePath) const
{
    // A copy is expanded, so the record keeps its macros.
    CString strFile = m_strFile;
    GetItemJobHost().ExpandProgramPath(pszAppPath, pszAppExePath, strFile);
    return strFile;
}

namespace {

BOOL FileExists(LPCSTR pszPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(pszPath);
    // A folder of that name does not count as the file.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

BOOL CDataApp_IniFiles::SetIniValue(LPCSTR pszAppPath, LPCSTR pszAppExePath) const
{
    CString strFile = ExpandedFile(pszAppPath, pszAppExePath);
    CIniFile ini;
    ini.SetPath(strFile);
    // A missing file is no error; one that exists but cannot be read ends the call before anything
    // is written over it.
    if (FileExists(strFile) && !ini.ReadFile())
        return FALSE;
    ini.SetValue(m_strSection, m_strValueName, m_strValue, true);
    ini.WriteFile();
    // Writing reports nothing: the file must be there now.
    return FileExists(strFile);
}

BOOL CDataApp_IniFiles::DeleteIniValue(LPCSTR pszAppPath, LPCSTR pszAppExePath) const
{
    CString strFile = ExpandedFile(pszAppPath, pszAppExePath);
    if (!FileExists(strFile))
        return TRUE;
    CIniFile ini;
    ini.SetPath(strFile);
    if (!ini.ReadFile())
        return FALSE;
    ini.DeleteValue(m_strSection, m_strValueName);
    // Counted after the deletion, so the section goes only with its last value.
    if (ini.GetNumValues(m_strSection) == 0)
        ini.DeleteKey(m_strSection);
    ini.WriteFile();
    return TRUE;
}
