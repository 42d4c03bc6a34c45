// CRegFileRestore: what follows the extraction of a restored file of registry data, by its item
// code: .reg files adjusted to this machine (path macros, the identity or user the data goes to)
// and imported with the registry editor, the wallpaper picture applied, the cursor mark set, the
// Outlook store path and profile name kept. The backup manager hands it each restored file.
//
// Runs on the restore worker thread; each import waits for its registry editor.
#pragma once

#include "engine/RegFileRestoreHandler.h"

class CRegFileRestore : public CRegFileRestoreHandler
{
public:
    void BeginRestore() override;
    void RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget) override;

    // Imports the file with "regedit -s" (made ANSI first where the system needs it), then checks
    // that every key it writes opens. FALSE, with a line in the run log and the job's report, when
    // the editor did not start or a key is missing; a missing file is skipped silently.
    BOOL ImportRegFile(LPCSTR pszPath);
    // Rewrites the text as the other throughout the file, in the file's own form (made ANSI first
    // where the system needs it). FALSE when the file cannot be read or replaced.
    BOOL RewriteRegFileKeys(LPCSTR pszPath, LPCSTR pszFrom, LPCSTR pszTo);

private:
    // Path macros turned into this machine's folders, then the import.
    void ImportWithMacros(LPCSTR pszPath, LPCSTR pszRoot, LPCSTR pszMainFile, BOOL bWithAppPaths, BOOL bDoubleBackslashes,
                          BOOL bImport);
    // The picture as the desktop wallpaper: the plain path in the user's desktop settings and
    // handed to the system.
    void ApplyWallpaper(LPCSTR pszPicture);
    // The Outlook profile named by the restored accounts file; empty when it names none.
    static CString ReadProfileName(LPCSTR pszPath);

    // The restored picture, applied again after the wallpaper settings are imported, in whichever
    // order the two files arrive.
    CString m_strWallpaper;
};

// The process's instance, which the program installs into the backup manager.
CRegFileRestore& GetRegFileRestore();
