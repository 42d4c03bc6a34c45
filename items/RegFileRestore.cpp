/*
 * Takes one restored file at a time, picks the treatment by its numeric code, and in most cases
 * rewrites the file on disk before handing it to the registry editor. The rewriting steps load the
 * text, replace in it and save it to the same path, so every later import sees the result of the
 * earlier rewrites and their order matters. Some state outlives a single file: the wallpaper path
 * and the waiting Outlook stores here, the profile name and store path in the backup manager.
 * BeginRestore clears all of it and has to run before the first file of a restore.
 */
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
#include "items/OutlookItem.h"
#include "items/RegFileItem.h"
#include "items/MsnItem.h"
#include "items/RegText.h"
#include "items/WinSettingsGroups.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"

#include <string.h>

namespace {

// The trailing backslash matters: ReadProfileName takes the text right behind this prefix as the
// profile name.
const char kProfilesKey[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles\\";

void LogAndReport(LPCSTR pszText)
{
    LogPrintf("%s", pszText);
    // The job may have no report; the run log gets the line in either case.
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
    // "HKEY_CURRENT_USER\Software\X" splits into the root name and "Software\X". Without a
    // backslash the whole text is the root and the subkey stays empty, which opens the root
    // itself.
    size_t nSlash = strKey.find(L'\\');
    std::wstring strRoot = strKey.substr(0, nSlash);
    std::string strAnsiRoot;
    HKEY hRoot = nullptr;
    // Only the root name has to fit the ANSI code page, for the lookup. The subkey stays wide, so
    // names outside the code page can still be checked.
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
    // "C:\Temp\a.reg" gives "C:\Temp"; a bare file name gives an empty text.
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
    m_pendingStores.RemoveAll();
    // The manager's profile name must go too, or RepairStore would tie a new store to the profile
    // of the previous restore.
    GetBackupManager().m_strRestoredStorePath.Empty();
    GetBackupManager().m_strRestoredProfileName.Empty();
}

void CRegFileRestore::RepairStore(LPCSTR pszStorePath)
{
    CBackupManger& manager = GetBackupManager();
    // Code 50 brings a new store here, while code 77 passes null once the profile name is known.
    // Whichever comes last triggers the repair, so the files may arrive in either order.
    if (pszStorePath != nullptr)
        m_pendingStores.Add(pszStorePath);
    // Stores restored before the profile's accounts wait for its name.
    if (manager.m_strRestoredProfileName.IsEmpty())
        return;
    COutlookItem* pOutlook = dynamic_cast<COutlookItem*>(manager.GetItem(CBackupManger::slotOutlook));
    for (INT_PTR i = 0; pOutlook != nullptr && i < m_pendingStores.GetSize(); ++i)
        pOutlook->FixStorePath(manager.m_strRestoredProfileName, m_pendingStores[i]);
    // Emptied even when there is no Outlook item, so a later call handles only stores added after
    // this one.
    m_pendingStores.RemoveAll();
}

BOOL CRegFileRestore::RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget)
{
    CBackupManger& manager = GetBackupManager();
    BOOL bDone = TRUE;
    // A registry file that is not there has nothing to import: skipped, without a question.
    if (IsImportCode(nCode) && !IsExistingFile(pszPath))
        return TRUE;
    // Codes without a case or a range match fall through to the end and report TRUE, with the file
    // left as it is.
    switch (nCode) {
    case 10:
        bDone = RestoreAccounts(pszPath, pszSource, pszTarget);
        break;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        // An empty text never rewrites: the GUID would be cut out of every key.
        if (*pszSource != '\0' && *pszTarget != '\0')
            RewriteRegFileKeys(pszPath, pszSource, pszTarget);
        // The import runs whether or not keys were rewritten; with a missing identity they keep
        // the names in the file.
        bDone = ImportRegFile(pszPath);
        // The second import stands first in the condition, so it is tried even when the first one
        // failed.
        if (nCode == 20 && *pszTarget != '\0')
            bDone = ImportIntoMainIdentity(pszPath, pszTarget) && bDone;
        break;
    case 74:
    case 75:
        bDone = RestoreMsnFile(pszPath, nCode, pszSource, pszTarget);
        break;
    case 26:
    case 27:
    case 28:
    case 51:
        bDone = ImportRegFile(pszPath);
        break;
    case 77:
        bDone = ImportRegFile(pszPath);
        // Other files of this code are only imported; this one also names the Outlook profile.
        if (GetFileNamePart(pszPath).CompareNoCase("OLAccountsP.reg") == 0) {
            CString strProfile = ReadProfileName(pszPath);
            if (!strProfile.IsEmpty()) {
                // The name has to be stored before the call below, since RepairStore returns at
                // once while it is empty.
                manager.m_strRestoredProfileName = strProfile;
                RepairStore(nullptr);
            }
        }
        break;
    case 50:
        manager.m_strRestoredStorePath = pszPath;
        RepairStore(pszPath);
        break;
    case 45:
        // A program's files: its folder and main file where it is restored to.
        bDone = ImportWithMacros(pszPath, pszSource, pszTarget, TRUE, TRUE, TRUE);
        break;
    case 49:
        // The last FALSE skips the import: the macros in the file are replaced and nothing more,
        // so the result stays TRUE.
        ImportWithMacros(pszPath, pszSource, pszTarget, TRUE, FALSE, FALSE);
        break;
    case wsCodeWallpaperPicture:
        ApplyWallpaper(pszPath);
        break;
    case wsCodeCursorFile:
        manager.m_bCursorRestored = TRUE;
        break;
    default:
        // The same range test stands in IsImportCode; the two must change together.
        if (nCode == 52 || (nCode >= 57 && nCode <= wsCodeWallpaper)) {
            bDone = ImportWithMacros(pszPath, "", "", FALSE, TRUE, TRUE);
            // The wallpaper settings name the picture of the machine the backup came from.
            if (nCode == wsCodeWallpaper && !m_strWallpaper.IsEmpty())
                ApplyWallpaper(m_strWallpaper);
        }
        break;
    }
    return bDone;
}

BOOL CRegFileRestore::ImportIntoMainIdentity(LPCSTR pszPath, LPCSTR pszTarget)
{
    CRegistry registry(HKEY_CURRENT_USER);
    CString strUser;
    // An identity that cannot be opened or has another name is no failure: there is nothing more
    // to import, hence TRUE below.
    if (registry.Open(HKEY_CURRENT_USER, CString("Identities\\") + pszTarget, KEY_READ) &&
        registry.Read("Username", strUser) && strUser == "Main Identity") {
        // "HKEY_CURRENT_USER\Identities\X\Software" becomes "HKEY_CURRENT_USER\Software", X being
        // the target. This must follow the first import, because afterwards the file no longer
        // holds the identity's keys.
        RewriteRegFileKeys(pszPath, CString("\\Identities\\") + pszTarget + "\\", "\\");
        return ImportRegFile(pszPath);
    }
    return TRUE;
}

BOOL CRegFileRestore::RestoreAccounts(LPCSTR pszPath, LPCSTR pszSource, LPCSTR pszTarget)
{
    // Without both identities the accounts stay where the file puts them.
    if (*pszSource == '\0' || *pszTarget == '\0')
        return ImportRegFile(pszPath);
    // Keys of the backed-up identity become the target identity's (one import); the user's shared
    // key is imported as it is and then once more below the target identity.
    RewriteKeyLines(pszPath, CString("\\Identities\\") + pszSource + "\\", CString("\\Identities\\") + pszTarget + "\\");
    BOOL bDone = ImportRegFile(pszPath);
    // After the first import "HKEY_CURRENT_USER\Software\Microsoft\A" turns into
    // "HKEY_CURRENT_USER\Identities\X\Software\Microsoft\A". Rewriting earlier would lose the
    // shared copy. With no such key (0) or a failed rewrite (-1) the second import is skipped and
    // the first result stands.
    if (RewriteKeyLines(pszPath, "HKEY_CURRENT_USER\\Software\\Microsoft\\",
                        CString("HKEY_CURRENT_USER\\Identities\\") + pszTarget + "\\Software\\Microsoft\\") > 0)
        bDone = ImportRegFile(pszPath) && bDone;
    return bDone;
}

BOOL CRegFileRestore::RestoreMsnFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget)
{
    // Only the user's own component of the key names changes, and only towards a user of this
    // machine; without one the keys keep the backed-up user's name.
    CString strFrom = FirstPart(pszSource);
    CString strTo = FirstPart(pszTarget);
    // Names the user whose keys the import writes: the target if given, else the backed-up one.
    CString strUser = strTo.IsEmpty() ? strFrom : strTo;
    // Names differing only in case need no rewrite, as registry keys ignore case. The backslashes
    // on both sides keep a user name from matching the beginning of a longer one.
    if (!strFrom.IsEmpty() && !strTo.IsEmpty() && strFrom.CompareNoCase(strTo) != 0)
        RewriteKeyLines(pszPath, "\\Users\\" + strFrom + "\\", "\\Users\\" + strTo + "\\");
    BOOL bDone = ImportRegFile(pszPath);
    // The imported user's store is where this machine keeps it, not where the backup's was.
    if (nCode == 74)
        CMsnItem::DeleteStoreRootOf(strUser);
    return bDone;
}

BOOL CRegFileRestore::ImportWithMacros(LPCSTR pszPath, LPCSTR pszRoot, LPCSTR pszMainFile, BOOL bWithAppPaths,
                                       BOOL bDoubleBackslashes, BOOL bImport)
{
    if (!IsExistingFile(pszPath))
        return TRUE;
    CPathMacros& macros = GetPathMacros();
    // The roots feed the replacement below and must be set for each file, also when empty, so that
    // those of the previous file do not linger.
    macros.SetRoots(pszRoot, pszMainFile);
    macros.ReplaceMacrosInRegFile(pszPath, bWithAppPaths, bDoubleBackslashes);
    return bImport ? ImportRegFile(pszPath) : TRUE;
}

BOOL CRegFileRestore::IsImportCode(int nCode)
{
    // Decides only whether a missing file is skipped up front. Code 49 is listed although it is
    // not imported; stores, the wallpaper picture and the cursor file are left out and reach their
    // cases even when the file is absent.
    switch (nCode) {
    case 10:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 26:
    case 27:
    case 28:
    case 45:
    case 49:
    case 51:
    case 74:
    case 75:
    case 77:
        return TRUE;
    default:
        return nCode == 52 || (nCode >= 57 && nCode <= wsCodeWallpaper);
    }
}

BOOL CRegFileRestore::ImportRegFile(LPCSTR pszPath)
{
    if (!IsExistingFile(pszPath))
        return TRUE;
    if (GetGlobals().m_bWin9x) {
        // Giving the converter the file's own folder keeps it from making a new temporary one. If
        // the text does not fit the code page, the file stays UTF-16 and is imported that way.
        CRegFileItem converter(FolderOf(pszPath));
        converter.ConvertToAnsiRegedit4(pszPath);
    }
    CString strCommand = CString("regedit -s \"") + pszPath + "\"";
    LogPrintf("Wait for Write Registry Function to write : %s", pszPath);
    // The wait is essential: the check below opens the keys and would find them missing while the
    // editor is still working.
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
    // Stops at the first missing key. Only the presence of keys is tested, not their values, so a
    // key that existed before passes too.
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
    // No match (0) counts as success here; only -1 is a failure.
    return Rewrite(pszPath, pszFrom, pszTo, FALSE) >= 0;
}

int CRegFileRestore::RewriteKeyLines(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo)
{
    return Rewrite(pszPath, pszFrom, pszTo, TRUE);
}

int CRegFileRestore::Rewrite(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo, BOOL bKeysOnly)
{
    CRegText text;
    if (!text.Load(pszPath)) {
        CPromptLayer::MessageBox("Failed to open file Unicode file", nullptr, MB_OK);
        return -1;
    }
    BOOL bConverted = FALSE;
    if (text.IsUnicode() && GetGlobals().m_bWin9x) {
        // TRUE asks for all or nothing: if some text does not fit, the file stays Unicode and the
        // replacement goes on in that form.
        bConverted = text.ConvertTo(CRegText::encodingAnsi, TRUE, nullptr);
        if (!bConverted)
            LogPrintf("The registry file stays in Unicode, the ANSI code page lacks some of its text : %s", pszPath);
    }
    std::wstring strFrom = CRegText::FromAnsi(pszFrom, strlen(pszFrom));
    std::wstring strTo = CRegText::FromAnsi(pszTo, strlen(pszTo));
    int nCount = bKeysOnly ? text.ReplaceInKeys(strFrom, strTo) : text.Replace(strFrom, strTo);
    // A converted text must be saved even when nothing was replaced, so a result of 0 does not
    // prove that the file is unchanged.
    if (nCount == 0 && !bConverted)
        return 0;
    if (!text.Save(pszPath)) {
        LogPrintf("Failed to rewrite the registry file : %s", pszPath);
        return -1;
    }
    return nCount;
}

void CRegFileRestore::ApplyWallpaper(LPCSTR pszPicture)
{
    // Kept for the wallpaper settings, whose import may come later and overwrite the path;
    // RestoreRegFile then calls this again with the kept path.
    m_strWallpaper = pszPicture;
    CRegistry registry(HKEY_CURRENT_USER);
    if (!registry.CreateKey(HKEY_CURRENT_USER, "Control Panel\\Desktop") || !registry.Write("Wallpaper", pszPicture))
        LogPrintf("Failed to set the wallpaper : %s", pszPicture);
    // Runs even when the registry write failed; both failures are only logged and do not change
    // the result of the restore.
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
    // Only the first match counts, so a file with several profiles yields the one named first.
    int nStart = strText.Find(kProfilesKey);
    if (nStart < 0)
        return CString();
    nStart += (int)strlen(kProfilesKey);
    // The profile's own key ends at "]", a key below it at "\".
    int nEnd = nStart;
    // "...\Profiles\Outlook\0001]" and "...\Profiles\Outlook]" both give "Outlook". Line breaks
    // end the name too, so a cut-off key line cannot pull in the next one.
    while (nEnd < strText.GetLength() && strchr("\\]\r\n", strText[nEnd]) == nullptr)
        ++nEnd;
    return strText.Mid(nStart, nEnd - nStart);
}
