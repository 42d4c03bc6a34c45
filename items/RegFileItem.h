// CRegFileItem: turns registry keys into .reg files and prepares .reg files for import. The items
// that save registry data build a short-lived engine, give it a working folder, a file name and a
// key or a key list, and take back the path of the finished file (empty on failure; the run log
// says why). Three ways of writing stand side by side: the registry editor run with -e (a key
// with its subkeys, or the whole registry), an own writer of REGEDIT4 text for the values of one
// key, and a list of keys gathered with both into one file.
//
// Runs on its caller's thread and blocks it while the registry editor runs.
#pragma once

#include "engine/BackupItem.h"
#include "mfc/ObArray.h"
#include "mfc/StdioFile.h"
#include "mfc/StringArray.h"

#include <string>

class CRegFileItem : public CBackupItem
{
public:
    // An empty folder gives the engine a new folder of its own in the job's temporary folder.
    explicit CRegFileItem(LPCSTR pszFolder);
    CRegFileItem(LPCSTR pszFileName, LPCSTR pszKey, LPCSTR pszFolder);
    ~CRegFileItem() override;

    // Empties the base's lists, takes the folder (or makes one, as above) and forgets the key list.
    // Always 0.
    int SetFolder(LPCSTR pszFolder);
    void SetFileName(LPCSTR pszName) { m_strFileName = pszName; }
    // The list of CRegKeyEntry for WriteKeysToFile; the caller keeps it. Returns it.
    CObArray* SetKeyList(CObArray* pKeyList);
    // The working folder and the file name joined; empty without a working folder.
    CString GetTargetPath() const;

    // Runs the command line through the system actions and waits for it. FALSE when it could not
    // be started.
    BOOL RunRegedit(LPCSTR pszCommandLine);
    // The key below HKEY_CURRENT_USER with its subkeys, by the registry editor.
    CString WriteRegistryFileToTemp();
    // No key: the whole registry by the registry editor. A key: by the registry editor with its
    // subkeys (and made ANSI when asked), or by the own writer with its values alone.
    CString ExportKeys(BOOL bUseRegedit, BOOL bConvertToAnsi);
    // The listed values of the key by the own writer; empty for no names.
    CString ExportKeyValues(LPCSTR pszKey, CStringArray* pValueNames);
    // Every key of the list into the target, in list order: one file, ANSI when asked. A key that
    // gives nothing is only logged; the first key with output makes the file.
    CString WriteKeysToFile(BOOL bConvertToAnsi);

    // The own writer: the key line and the values of the key (all of them, or the listed ones in
    // list order; a listed value that cannot be read is left out). A key that cannot be opened
    // writes nothing; a value whose name or text the ANSI code page lacks is left out and logged.
    void WriteAllValues(HKEY hRoot, LPCSTR pszSubKey, CStdioFile* pFile, LPCSTR pszFullKey);
    void WriteListedValues(HKEY hRoot, LPCSTR pszSubKey, CStdioFile* pFile, LPCSTR pszFullKey,
                           CStringArray* pValueNames);
    // The data text of a value (strings as ANSI bytes), ending in a newline. FALSE for a type that
    // is not written (REG_LINK).
    static BOOL FormatValue(DWORD dwType, const BYTE* pData, DWORD nSize, CString* pText);
    // The name part of a value line: "@ = " for the default value, else the quoted, escaped name.
    static CString FormatValueName(LPCSTR pszName);

    // Appends the keys of the source file to the target, in the target's form (a UTF-16 source
    // becomes ANSI for an ANSI target, leaving out and logging the keys the code page lacks). The
    // source's header stays out. FALSE unless both files exist and could be read and written.
    BOOL AppendRegFile(LPCSTR pszTarget, LPCSTR pszSource);
    // Makes a UTF-16 export an ANSI REGEDIT4 file; an ANSI file stays as it is, and so does a file
    // with text the code page lacks (logged).
    void ConvertToAnsiRegedit4(LPCSTR pszFile);
    // TRUE when the file was UTF-16 and has been rewritten as ANSI REGEDIT4.
    static BOOL ConvertUnicodeFileToAnsi(LPCSTR pszFile);
    // Special-folder paths of the file become path macros (the root path as the program root).
    BOOL ApplyPathMacros(LPCSTR pszFile, LPCSTR pszRootPath);

    CString m_strFolder;
    CString m_strFileName;
    CString m_strKey;
    CObArray* m_pKeyList = nullptr;

private:
    // The own writer into a new file: the header, then the key's values (the listed ones when
    // names are given). FALSE when the file cannot be written.
    BOOL WriteOwnFile(LPCSTR pszPath, LPCSTR pszKey, CStringArray* pValueNames);
    // Runs "regedit -e" into the path (the key with its subkeys, or the whole registry for an
    // empty key). TRUE when the file is there afterwards.
    BOOL ExportWithRegedit(LPCSTR pszPath, LPCSTR pszKey, BOOL bLogFailure);
    // A new, unused ".reg" name in the working folder; empty when none can be made.
    CString NewPiecePath() const;
    // The piece made ANSI for a gathered file, leaving out the keys the code page lacks.
    void ConvertPieceToAnsi(LPCSTR pszPiece);
    void WriteValueLine(CStdioFile* pFile, LPCSTR pszFullKey, const std::wstring& strName, DWORD dwType,
                        const BYTE* pData, DWORD nSize);
};
