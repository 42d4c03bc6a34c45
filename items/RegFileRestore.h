// CRegFileRestore: what follows the extraction of a restored file of registry data, by its item
// code: .reg files adjusted to this machine (path macros, the identity or user the data goes to)
// and imported with the registry editor, the wallpaper picture applied, the cursor mark set, the
// Outlook profile pointed at its restored stores. The backup manager hands it each restored file.
//
// Runs on the restore worker thread; each import waits for its registry editor.
#pragma once

#include "engine/RegFileRestoreHandler.h"
#include "mfc/StringArray.h"

class CRegFileRestore : public CRegFileRestoreHandler
{
public:
    void BeginRestore() override;
    BOOL RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget) override;

    // Imports the file with "regedit -s" (made ANSI first where the system needs it), then checks
    // that every key it writes opens. FALSE, with a line in the run log and the job's report, when
    // the editor did not start or a key is missing; a missing file is skipped silently (TRUE).
    BOOL ImportRegFile(LPCSTR pszPath);
    // Rewrites the text as the other throughout the file, in the file's own form (made ANSI first
    // where the system needs it). FALSE when the file cannot be read or replaced.
    BOOL RewriteRegFileKeys(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo);
    // The same in the key lines alone, the text compared without regard to case: the number of
    // places rewritten, -1 when the file cannot be read or replaced.
    int RewriteKeyLines(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo);

private:
    // The codes whose file is a registry file to adjust and import.
    static BOOL IsImportCode(int nCode);
    int Rewrite(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo, BOOL bKeysOnly);
    // Code 20 into the identity named "Main Identity": once more without the identity's part of the
    // key names, into the user's own keys.
    BOOL ImportIntoMainIdentity(LPCSTR pszPath, LPCSTR pszTarget);
    // Code 10: the accounts file of an identity (or the user's shared accounts) into the target
    // identity.
    BOOL RestoreAccounts(LPCSTR pszPath, LPCSTR pszSource, LPCSTR pszTarget);
    // Codes 74 and 75: the MSN settings or accounts of the backed-up user ("user|GUID") into the
    // user of this machine.
    BOOL RestoreMsnFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget);
    // Path macros turned into this machine's folders, then the import (FALSE: it failed).
    BOOL ImportWithMacros(LPCSTR pszPath, LPCSTR pszRoot, LPCSTR pszMainFile, BOOL bWithAppPaths, BOOL bDoubleBackslashes,
                          BOOL bImport);
    // The picture as the desktop wallpaper: the plain path in the user's desktop settings and
    // handed to the system.
    void ApplyWallpaper(LPCSTR pszPicture);
    // The Outlook profile named by the restored accounts file; empty when it names none.
    static CString ReadProfileName(LPCSTR pszPath);
    // Points the restored profile at the restored store (NULL: none new), and at those restored
    // before the profile was known, once it is.
    void RepairStore(LPCSTR pszStorePath);

    // The restored picture, applied again after the wallpaper settings are imported, in whichever
    // order the two files arrive.
    CString m_strWallpaper;
    // Restored stores whose profile is not known yet.
    CStringArray m_pendingStores;
};

// The process's instance, which the program installs into the backup manager.
CRegFileRestore& GetRegFileRestore();
