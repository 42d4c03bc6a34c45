#include "items/RegFileRestore.h"

#include "classlib/Registry.h"
#include "engine/BackupManger.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "engine/PathMacros.h"
#include "engine/RegRootKeyName.h"
#include "foundation/Globals.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "foundation/TextFileBuffer.h"
#include "items/RegFileItem.h"
#include "items/RegText.h"
#include "items/WinSettingsGroups.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"

#include <string.h>

namespace {

const char kProfilesKey[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles\\";

void LogAndReport(LPCSTR pszText)
{
    LogPrintf("%s", pszText);
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        pReport->AddLine(pszText);
}

// The part before "|" (the user name of "user|store").
CString FirstPart(LPCSTR pszText)
{
    CString strText = pszText;
    int nBar = strText.Find('|');
    return nBar >= 0 ? strText.Left(nBar) : strText;
}

// Whether the key of a .reg file opens now.
bool KeyOpens(const std::wstring& strKey)
{
    size_t nSlash = strKey.find(L'\\');
    std::wstring strRoot = strKey.substr(0, nSlash);
    std::string strAnsiRoot;
    HKEY hRoot = nullptr;
    if (!CRegText::ToAnsiExact(strRoot.data(), strRoot.size(), strAnsiRoot) ||
        !RegRootKeyName(strAnsiRoot.c_str(), &hRoot, nullptr))
        return false;
    std::wstring strSubKey = nSlash == std::wstring::npos ? std::wstring() : strKey.substr(nSlash + 1);
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(hRoot, strSubKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

CString FolderOf(LPCSTR pszPath)
{
    CString strPath = pszPath;
    int nSlash = strPath.ReverseFind('\\');
    return nSlash >= 0 ? strPath.Left(nSlash) : CString();
}

}  // namespace

CRegFileRestore& GetRegFileRestore()
{
    static CRegFileRestore s_restore;
    return s_restore;
}

void CRegFileRestore::BeginRestore()
{
    m_strWallpaper.Empty();
}

void CRegFileRestore::RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget)
{
    CBackupManger& manager = GetBackupManager();
    switch (nCode) {
    case 10:
        ImportRegFile(pszPath);
        // Without a target identity the accounts stay the user's own.
        if (*pszTarget != '\0' && RewriteRegFileKeys(pszPath, "Software\\Microsoft\\",
                                                      CString("Identities\\") + pszTarget + "\\Software\\Microsoft\\"))
            ImportRegFile(pszPath);
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        RewriteRegFileKeys(pszPath, pszSource, pszTarget);
        ImportRegFile(pszPath);
        break;
    case 20: {
        RewriteRegFileKeys(pszPath, pszSource, pszTarget);
        ImportRegFile(pszPath);
        CRegistry registry(HKEY_CURRENT_USER);
        CString strUser;
        if (*pszTarget != '\0' && registry.Open(HKEY_CURRENT_USER, CString("Identities\\") + pszTarget, KEY_READ) &&
            registry.Read("Username", strUser) && strUser == "Main Identity") {
            RewriteRegFileKeys(pszPath, CString("\\Identities\\") + pszTarget + "\\", "\\");
            ImportRegFile(pszPath);
        }
        break;
    }
    case 26:
    case 27:
    case 28:
    case 51:
    case 74:
        ImportRegFile(pszPath);
        break;
    case 77:
        ImportRegFile(pszPath);
        if (GetFileNamePart(pszPath).CompareNoCase("OLAccountsP.reg") == 0) {
            CString strProfile = ReadProfileName(pszPath);
            if (!strProfile.IsEmpty())
                manager.m_strRestoredProfileName = strProfile;
        }
        break;
    case 50:
        manager.m_strRestoredStorePath = pszPath;
        break;
    case 45:
        // A program's files: its folder and main file where it is restored to.
        ImportWithMacros(pszPath, pszSource, pszTarget, TRUE, TRUE, TRUE);
        break;
    case 49:
        ImportWithMacros(pszPath, pszSource, pszTarget, TRUE, FALSE, FALSE);
        break;
    case wsCodeWallpaperPicture:
        ApplyWallpaper(pszPath);
        break;
    case wsCodeCursorFile:
        manager.m_bCursorRestored = TRUE;
        break;
    case 75: {
        CString strFrom = FirstPart(pszSource);
        CString strTo = FirstPart(pszTarget);
        if (!strFrom.IsEmpty() && !strTo.IsEmpty())
            RewriteRegFileKeys(pszPath, strFrom, strTo);
        ImportRegFile(pszPath);
        break;
    }
    default:
        if (nCode == 52 || (nCode >= 57 && nCode <= wsCodeWallpaper)) {
            ImportWithMacros(pszPath, "", "", FALSE, TRUE, TRUE);
            // The wallpaper settings name the picture of the machine the backup came from.
            if (nCode == wsCodeWallpaper && !m_strWallpaper.IsEmpty())
                ApplyWallpaper(m_strWallpaper);
        }
        break;
    }
}

void CRegFileRestore::ImportWithMacros(LPCSTR pszPath, LPCSTR pszRoot, LPCSTR pszMainFile, BOOL bWithAppPaths,
                                       BOOL bDoubleBackslashes, BOOL bImport)
{
    if (!IsExistingFile(pszPath))
        return;
    CPathMacros& macros = GetPathMacros();
    macros.SetRoots(pszRoot, pszMainFile);
    macros.ReplaceMacrosInRegFile(pszPath, bWithAppPaths, bDoubleBackslashes);
    if (bImport)
        ImportRegFile(pszPath);
}

BOOL CRegFileRestore::ImportRegFile(LPCSTR pszPath)
{
    if (!IsExistingFile(pszPath))
        return FALSE;
    if (GetGlobals().m_bWin9x) {
        CRegFileItem converter(FolderOf(pszPath));
        converter.ConvertToAnsiRegedit4(pszPath);
    }
    CString strCommand = CString("regedit -s \"") + pszPath + "\"";
    LogPrintf("Wait for Write Registry Function to write : %s", pszPath);
    if (!CSystemActions::Current().RunAndWait(strCommand)) {
        LogPrintf("Cant Start Regedit Porcess");
        CString strLine;
        strLine.Format("The registry file was not imported, the registry editor did not start : %s", pszPath);
        LogAndReport(strLine);
        return FALSE;
    }
    // The editor's exit code says nothing: the keys themselves tell whether the file went in.
    CRegText text;
    if (!text.Load(pszPath))
        return FALSE;
    for (const std::wstring& strKey : text.GetKeyPaths()) {
        if (!KeyOpens(strKey)) {
            CString strLine;
            strLine.Format("The registry file was not imported whole, the key %s is missing : %s",
                           (LPCSTR)CString(strKey.c_str()), pszPath);
            LogAndReport(strLine);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CRegFileRestore::RewriteRegFileKeys(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo)
{
    CRegText text;
    if (!text.Load(pszPath)) {
        CPromptLayer::MessageBox("Failed to open file Unicode file", nullptr, MB_OK);
        return FALSE;
    }
    BOOL bConverted = FALSE;
    if (text.IsUnicode() && GetGlobals().m_bWin9x) {
        bConverted = text.ConvertTo(CRegText::encodingAnsi, TRUE, nullptr);
        if (!bConverted)
            LogPrintf("The registry file stays in Unicode, the ANSI code page lacks some of its text : %s", pszPath);
    }
    int nCount = text.Replace(CRegText::FromAnsi(pszFrom, strlen(pszFrom)), CRegText::FromAnsi(pszTo, strlen(pszTo)));
    if (nCount == 0 && !bConverted)
        return TRUE;
    if (!text.Save(pszPath)) {
        LogPrintf("Failed to rewrite the registry file : %s", pszPath);
        return FALSE;
    }
    return TRUE;
}

void CRegFileRestore::ApplyWallpaper(LPCSTR pszPicture)
{
    m_strWallpaper = pszPicture;
    CRegistry registry(HKEY_CURRENT_USER);
    if (!registry.CreateKey(HKEY_CURRENT_USER, "Control Panel\\Desktop") || !registry.Write("Wallpaper", pszPicture))
        LogPrintf("Failed to set the wallpaper : %s", pszPicture);
    if (!::SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<LPSTR>(pszPicture),
                                 SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE))
        LogPrintf("Failed to set the wallpaper : %s", pszPicture);
}

CString CRegFileRestore::ReadProfileName(LPCSTR pszPath)
{
    CTextFileBuffer buffer;
    CString strText;
    if (!buffer.Load(pszPath) || !buffer.GetText(strText))
        return CString();
    int nStart = strText.Find(kProfilesKey);
    if (nStart < 0)
        return CString();
    nStart += (int)strlen(kProfilesKey);
    // The profile's own key ends at "]", a key below it at "\".
    int nEnd = nStart;
    while (nEnd < strText.GetLength() && strchr("\\]\r\n", strText[nEnd]) == nullptr)
        ++nEnd;
    return strText.Mid(nStart, nEnd - nStart);
}
