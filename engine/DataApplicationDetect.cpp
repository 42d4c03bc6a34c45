// CDataApplicationObject: finding the installed program on this machine and checking its version
// against the definition's bounds.
#include "engine/DataApplicationObject.h"

#include "classlib/Registry.h"
#include "classlib/VersionInfo.h"
#include "engine/PathChecks.h"
#include "engine/RegRootKeyName.h"
#include "foundation/AppPaths.h"
#include "resources/ResourceIds.h"

#include <shellapi.h>

namespace {

// Ends in a backslash so that the detection key can be appended.
const char g_szAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// The text before the first ",", without the double quotes around it (a command line's program).
CString ProgramOfValue(CString strValue)
{
    // The cut comes before the trim, so that the closing quote stands at the end:
    // "C:\App\tool.exe",1 in quotes with an icon index becomes C:\App\tool.exe.
    int nComma = strValue.Find(',');
    if (nComma >= 0)
        strValue = strValue.Left(nComma);
    strValue.Trim('"');
    return strValue;
}

// Gives "" for a bare file name, which DetectInstallation later takes as not found.
CString FolderOf(const CString& strPath)
{
    int nSlash = strPath.ReverseFind('\\');
    return nSlash >= 0 ? strPath.Left(nSlash) : CString();
}

// A path that cannot be resolved is returned as it came, so this step never loses a path.
CString LongForm(const CString& strPath)
{
    char szLong[MAX_PATH];
    if (strPath.IsEmpty() || ResolveLongPath(strPath, szLong, sizeof(szLong)) == 0)
        return strPath;
    return szLong;
}

BOOL ReadValue(HKEY hRoot, LPCSTR pszKey, LPCSTR pszName, CString& strValue)
{
    CRegistry key(hRoot);
    return key.Open(hRoot, pszKey, KEY_READ) && key.Read(pszName, strValue);
}

}  // namespace

// Packs three numbers into one value that compares like the version: "10.2.5" gives 10 << 48, 2 <<
// 32 and 5 << 16, so it ranks above "9.12". Commas separate only when the text has no dot. Missing
// parts count as 0, and a fourth number is ignored.
ULONGLONG CDataApplicationObject::VersionValue(const CString& strVersion, int nNumbers[3])
{
    CString strText = strVersion;
    char chSeparator = strText.Find('.') >= 0 ? '.' : ',';
    ULONGLONG uValue = 0;
    for (int i = 0; i < 3; ++i) {
        int nEnd = strText.Find(chSeparator);
        CString strPart = nEnd >= 0 ? strText.Left(nEnd) : strText;
        strText = nEnd >= 0 ? strText.Mid(nEnd + 1) : CString();
        strPart.Trim();
        // The mask keeps each number within its own 16 bits, so it cannot spill into the one
        // above.
        nNumbers[i] = atoi(strPart) & 0xFFFF;
        uValue |= (ULONGLONG)nNumbers[i] << (48 - 16 * i);
    }
    return uValue;
}

// Fills the installation folder and main file path from the registry, by detection kind.
// DetectInstallation empties both first, so a failed lookup leaves the folder empty and is seen
// there as not installed.
void CDataApplicationObject::LookUpInstallation()
{
    CString strValue;
    switch (m_nDetectionKind) {
    case 1: {
        CString strKey = CString(g_szAppPathsKey) + m_strDetectionKey;
        ReadValue(HKEY_LOCAL_MACHINE, strKey, "Path", m_strInstallFolder);
        ReadValue(HKEY_LOCAL_MACHINE, strKey, "", m_strMainFilePath);
        // Without a "Path" value the folder comes from the main file. Otherwise the first folder
        // of a ";"-separated list is used, and the main file is rebuilt from it when the
        // registered one does not exist.
        if (m_strInstallFolder.IsEmpty()) {
            m_strInstallFolder = FolderOf(m_strMainFilePath);
        } else {
            int nSemicolon = m_strInstallFolder.Find(';');
            if (nSemicolon >= 0)
                m_strInstallFolder = m_strInstallFolder.Left(nSemicolon);
            if (!IsExistingFile(m_strMainFilePath))
                m_strMainFilePath = m_strInstallFolder + "\\" + m_strMainFileName;
        }
        break;
    }
    case 2:
        if (ReadValue(HKEY_CLASSES_ROOT, m_strDetectionKey, m_strDetectionValue, strValue))
            m_strMainFilePath = ProgramOfValue(strValue);
        m_strInstallFolder = FolderOf(m_strMainFilePath);
        break;
    case 3: {
        HKEY hRoot = nullptr;
        CString strSubKey;
        if (!RegRootKeyName(m_strDetectionKey, &hRoot, &strSubKey) ||
            !ReadValue(hRoot, strSubKey, m_strDetectionValue, strValue))
            break;
        strValue = ProgramOfValue(strValue);
        CString strExtension = strValue.Right(4);
        // The value may name the folder itself, a program, or some other file. In the first and
        // last case the main file's name comes from the definition; a program is taken as the main
        // file as it stands.
        if (IsExistingFolder(strValue)) {
            m_strInstallFolder = strValue;
            m_strInstallFolder.TrimRight('\\');
            m_strMainFilePath = m_strInstallFolder + "\\" + m_strMainFileName;
        } else if (strExtension.CompareNoCase(".exe") == 0 || strExtension.CompareNoCase(".com") == 0) {
            m_strMainFilePath = strValue;
            m_strInstallFolder = FolderOf(strValue);
        } else {
            m_strInstallFolder = FolderOf(strValue);
            m_strMainFilePath = m_strInstallFolder + "\\" + m_strMainFileName;
        }
        break;
    }
    // An unknown kind leaves both paths empty, so detection fails.
    default:
        return;
    }
    m_strInstallFolder.TrimRight('\\');
    m_strInstallFolder = LongForm(m_strInstallFolder);
    m_strMainFilePath = LongForm(m_strMainFilePath);
}

void CDataApplicationObject::CheckVersion()
{
    // Both bounds must be "ALL" to skip the comparison; the main file is then not opened.
    if (m_strMaxVersion.CompareNoCase("ALL") == 0 && m_strMinVersion.CompareNoCase("ALL") == 0) {
        m_strInstalledVersion = "All Versions";
        m_nVersionStatus = 0;
    } else {
        CVersionInfo version;
        // A file without version data gives an empty text and so the value 0, which ranks below
        // any minimum above 0.
        m_strInstalledVersion = version.Load(m_strMainFilePath) ? version.GetProductVersionAsString() : CString();
        m_uInstalledVersion = VersionValue(m_strInstalledVersion, m_nInstalledVersion);
        int nBound[3];
        m_uMaxVersion = VersionValue(m_strMaxVersion, nBound);
        m_uMinVersion = VersionValue(m_strMinVersion, nBound);
        // 0 is within the bounds, both ends included, 1 is below the minimum and 2 above the
        // maximum.
        m_nVersionStatus = m_uInstalledVersion > m_uMaxVersion ? 2 : m_uInstalledVersion < m_uMinVersion ? 1 : 0;
    }
    // The status is added to the first text's id, so the three texts must keep consecutive ids in
    // the order of the status values.
    m_strVersionStatus = LoadText(IDS_VERSION_SUPPORTED + m_nVersionStatus);
}

// Starts by clearing the earlier result, so a program removed since then does not stay marked as
// installed. Kind -1 counts as installed without a lookup and leaves both paths empty. A version
// outside the bounds only sets the status; the result is still TRUE.
BOOL CDataApplicationObject::DetectInstallation()
{
    m_bInstalled = 0;
    m_strInstallFolder.Empty();
    m_strMainFilePath.Empty();
    if (m_nDetectionKind == -1) {
        m_bInstalled = 1;
    } else {
        LookUpInstallation();
        if (m_strInstallFolder.IsEmpty() || !IsExistingFolder(m_strInstallFolder))
            return FALSE;
        m_bInstalled = 1;
    }
    CheckVersion();
    char szOwnPath[MAX_PATH] = "";
    // Kind -1 has no main file path, so the icon is taken from the running program's own file.
    if (m_nDetectionKind == -1)
        ::GetModuleFileNameA(nullptr, szOwnPath, sizeof(szOwnPath));
    // When the shell gives no icon, the index keeps its earlier value and detection still
    // succeeds.
    SHFILEINFOA info = {};
    if (::SHGetFileInfoA(m_nDetectionKind == -1 ? szOwnPath : (LPCSTR)m_strMainFilePath, 0, &info, sizeof(info),
                         SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0)
        m_nIconIndex = info.iIcon;
    return TRUE;
}
