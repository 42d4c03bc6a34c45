// CRegFileItem: the working folder, the exports through the registry editor and the gathering of
// a key list into one file.
#include "items/RegFileItem.h"

#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "engine/RegRootKeyName.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "items/RegKeyEntry.h"
#include "items/RegText.h"
#include "mfc/Exception.h"
#include "mfc/SystemActions.h"

CRegFileItem::CRegFileItem(LPCSTR pszFolder)
{
    SetFolder(pszFolder);
}

CRegFileItem::CRegFileItem(LPCSTR pszFileName, LPCSTR pszKey, LPCSTR pszFolder)
    : m_strFileName(pszFileName), m_strKey(pszKey)
{
    SetFolder(pszFolder);
}

CRegFileItem::~CRegFileItem() = default;

// Serves both constructors and later calls. A null or empty name gets a new temporary folder; if
// that cannot be made, m_strFolder stays empty and the exports return an empty path. The key list
// is dropped, so SetKeyList has to come after this.
int CRegFileItem::SetFolder(LPCSTR pszFolder)
{
    CBackupItem::Reset();
    if (pszFolder == nullptr || *pszFolder == '\0') {
        m_strFolder = CreateUniqueTempFolder(GetItemJobHost().GetBackupTempDir());
        if (m_strFolder.IsEmpty())
            LogPrintf("Failed to create a temporary folder for a registry file");
    } else {
        m_strFolder = pszFolder;
    }
    m_pKeyList = nullptr;
    return 0;
}

CObArray* CRegFileItem::SetKeyList(CObArray* pKeyList)
{
    // Borrowed, not copied: the list must live until WriteKeysToFile has run.
    m_pKeyList = pKeyList;
    return pKeyList;
}

CString CRegFileItem::GetTargetPath() const
{
    if (m_strFolder.IsEmpty())
        return CString();
    CString strPath = m_strFolder;
    if (strPath.Right(1) != "\\")
        strPath += "\\";
    return strPath + m_strFileName;
}

// TRUE tells only that the command ran, not that a file was written; ExportWithRegedit looks for
// the file itself.
BOOL CRegFileItem::RunRegedit(LPCSTR pszCommandLine)
{
    LogPrintf("Wait for Write Registry Function to write : %s", pszCommandLine);
    if (!CSystemActions::Current().RunAndWait(pszCommandLine)) {
        LogPrintf("Cant Start Regedit Porcess");
        return FALSE;
    }
    return TRUE;
}

BOOL CRegFileItem::ExportWithRegedit(LPCSTR pszPath, LPCSTR pszKey, BOOL bLogFailure)
{
    // A file left from before must not pass for this export.
    ::DeleteFileA(pszPath);
    // For the key HKEY_CURRENT_USER\Software\X this gives regedit -e "C:\T\a.reg"
    // "HKEY_CURRENT_USER\Software\X"; the quotes keep names with spaces together. An empty key
    // adds no argument and exports the whole registry. The key must not be null.
    CString strCommand = CString("regedit -e \"") + pszPath + "\"";
    if (*pszKey != '\0')
        strCommand += CString(" \"") + pszKey + "\"";
    LogPrintf("WriteRegistryFileToTemp Function = %s", (LPCSTR)strCommand);
    if (!RunRegedit(strCommand)) {
        if (bLogFailure)
            LogPrintf("Failed to add Reg key to array Function = %s", pszKey);
        return FALSE;
    }
    if (!IsExistingFile(pszPath)) {
        LogPrintf("The registry editor wrote nothing for the key : %s", *pszKey != '\0' ? pszKey : "(whole registry)");
        return FALSE;
    }
    return TRUE;
}

// Here m_strKey is a path below HKEY_CURRENT_USER, while ExportKeys takes the same field as a full
// name with its root.
CString CRegFileItem::WriteRegistryFileToTemp()
{
    CString strPath = GetTargetPath();
    if (strPath.IsEmpty())
        return CString();
    return ExportWithRegedit(strPath, "HKEY_CURRENT_USER\\" + m_strKey, FALSE) ? strPath : CString();
}

// An empty key exports the whole registry through the registry editor, whatever the flags say, and
// is not converted. bConvertToAnsi counts only for the editor's file, as WriteOwnFile starts its
// own with REGEDIT4.
CString CRegFileItem::ExportKeys(BOOL bUseRegedit, BOOL bConvertToAnsi)
{
    CString strPath = GetTargetPath();
    if (strPath.IsEmpty())
        return CString();
    if (m_strKey.IsEmpty())
        return ExportWithRegedit(strPath, "", FALSE) ? strPath : CString();
    if (bUseRegedit) {
        if (!ExportWithRegedit(strPath, m_strKey, FALSE))
            return CString();
        if (bConvertToAnsi)
            ConvertToAnsiRegedit4(strPath);
        return strPath;
    }
    return WriteOwnFile(strPath, m_strKey, nullptr) ? strPath : CString();
}

CString CRegFileItem::ExportKeyValues(LPCSTR pszKey, CStringArray* pValueNames)
{
    // Without names WriteOwnFile would write all values of the key, so an empty list ends here.
    if (pValueNames == nullptr || pValueNames->GetSize() == 0)
        return CString();
    CString strPath = GetTargetPath();
    if (strPath.IsEmpty())
        return CString();
    return WriteOwnFile(strPath, pszKey, pValueNames) ? strPath : CString();
}

BOOL CRegFileItem::WriteOwnFile(LPCSTR pszPath, LPCSTR pszKey, CStringArray* pValueNames)
{
    CStdioFile file;
    if (!file.Open(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        LogPrintf("Failed  Open File : %s", pszPath);
        return FALSE;
    }
    try {
        file.WriteString("REGEDIT4\n");
        HKEY hRoot = nullptr;
        CString strSubKey;
        if (RegRootKeyName(pszKey, &hRoot, &strSubKey)) {
            if (pValueNames != nullptr && pValueNames->GetSize() > 0)
                WriteListedValues(hRoot, strSubKey, &file, pszKey, pValueNames);
            else
                WriteAllValues(hRoot, strSubKey, &file, pszKey);
        }
        // Closed inside the try: buffered text is written out here, so a full disk may show only
        // now.
        file.Close();
    } catch (CException* e) {
        // A full disk: half a file must not pass for the key.
        e->Delete();
        // Abort closes the file without throwing; while still open it could not be deleted.
        file.Abort();
        ::DeleteFileA(pszPath);
        LogPrintf("Failed  Open File : %s", pszPath);
        return FALSE;
    }
    return TRUE;
}

CString CRegFileItem::NewPiecePath() const
{
    char szTemp[MAX_PATH];
    if (m_strFolder.IsEmpty() || ::GetTempFileNameA(m_strFolder, "ZBM", 0, szTemp) == 0)
        return CString();
    ::DeleteFileA(szTemp);
    CString strPath = RemoveExtension(szTemp) + ".reg";
    // The placeholder kept its name free, not the name with the other extension.
    return IsExistingFile(strPath) ? CString() : strPath;
}

// A piece that cannot be loaded, or is not Unicode, stays as it is. Keys whose text the code page
// lacks are dropped from the piece and logged.
void CRegFileItem::ConvertPieceToAnsi(LPCSTR pszPiece)
{
    CRegText text;
    if (!text.Load(pszPiece)) {
        LogPrintf("Failed  Open File : %s", pszPiece);
        return;
    }
    if (!text.IsUnicode())
        return;
    std::vector<std::wstring> dropped;
    text.ConvertTo(CRegText::encodingAnsi, FALSE, &dropped);
    for (const std::wstring& strKey : dropped)
        LogPrintf("Key left out of %s, the ANSI code page lacks its text : %s", pszPiece, (LPCSTR)CString(strKey.c_str()));
    if (!text.Save(pszPiece))
        LogPrintf("Failed to write ANIS Code fille : %s", pszPiece);
}

// Writes each entry, which must be a CRegKeyEntry, to a piece of its own and joins the pieces. If
// the first of three entries fails, the second is moved to the target and the third appended.
// Failed entries are logged and skipped, so a returned path does not promise that all keys are in
// it.
CString CRegFileItem::WriteKeysToFile(BOOL bConvertToAnsi)
{
    if (m_pKeyList == nullptr || m_pKeyList->GetSize() == 0)
        return CString();
    CString strTarget = GetTargetPath();
    if (strTarget.IsEmpty())
        return CString();
    // Only this call's keys go into the file.
    ::DeleteFileA(strTarget);
    BOOL bTargetMade = FALSE;
    for (INT_PTR i = 0; i < m_pKeyList->GetSize(); ++i) {
        const CRegKeyEntry* pEntry = static_cast<const CRegKeyEntry*>(m_pKeyList->GetAt(i));
        CString strPiece = NewPiecePath();
        if (strPiece.IsEmpty()) {
            LogPrintf("Failed  Open File : %s", (LPCSTR)m_strFolder);
            continue;
        }
        // The registry editor exports a key with everything below it, so listed values or a key
        // without its subkeys go through WriteOwnFile.
        if (pEntry->m_bSubKeys && pEntry->m_arrValues.GetSize() == 0) {
            if (!ExportWithRegedit(strPiece, pEntry->m_strKey, TRUE))
                continue;
            if (bConvertToAnsi)
                ConvertPieceToAnsi(strPiece);
        } else {
            CStringArray* pNames = const_cast<CStringArray*>(&pEntry->m_arrValues);
            if (!WriteOwnFile(strPiece, pEntry->m_strKey, pNames))
                continue;
        }
        if (!bTargetMade) {
            bTargetMade = MoveReplacing(strPiece, strTarget);
            if (!bTargetMade)
                LogPrintf("Failed to rename File :\n %s\nto\n%s", (LPCSTR)strPiece, (LPCSTR)strTarget);
        } else if (!AppendRegFile(strTarget, strPiece)) {
            LogPrintf("Failed to add Reg key to array Function = %s", (LPCSTR)pEntry->m_strKey);
        }
        ::DeleteFileA(strPiece);
    }
    return bTargetMade && IsExistingFile(strTarget) ? strTarget : CString();
}
