// CPathMacros: the special folders of the running machine and the macro words ("$$P_WIN$$", …)
// that stand for them in stored paths and files, so that a backup restores onto a machine whose
// folders differ. Collapsing puts macros in place of folders before storing, expanding puts this
// machine's folders back. Build the table on one thread before others use it; the replacement
// calls only read it, SetRoots changes the two program paths.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

#include <vector>

class CPathMacros
{
public:
    // Builds the table for this machine.
    CPathMacros();
    virtual ~CPathMacros() = default;
    CPathMacros(const CPathMacros&) = delete;
    CPathMacros& operator=(const CPathMacros&) = delete;

    // The folder of a described program and its program file, with their short forms.
    void SetRoots(LPCSTR pszAppPath, LPCSTR pszAppExePath);

    // Expansion: macro words to this machine's folders (with doubled backslashes for registry
    // export text), then the program paths when asked. TRUE when anything was replaced.
    BOOL ReplaceMacros(CString& strPath, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;
    // Collapse: folders, found without regard to case, to macro words; the rest of the text keeps
    // its case. The program paths, when asked, go before the table, in which the first folder that
    // occurs wins. TRUE when anything was replaced, and for an empty path.
    BOOL ReplaceMacrosNoCase(CString& strPath, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;

    // A whole file collapsed or expanded: text files line by line through a temporary file that
    // then takes the file's place, other files by their zero-terminated strings. FALSE, with the
    // file unchanged, when it cannot be read or replaced.
    BOOL RewriteRegFilePaths(LPCSTR pszFile, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;
    BOOL ReplaceMacrosInRegFile(LPCSTR pszFile, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;

    int GetCount() const { return (int)m_macros.GetSize(); }
    const CString& GetMacro(int n) const { return m_macros[n]; }
    const CString& GetFolder(int n) const { return m_folders[n]; }
    int GetShortCount() const { return (int)m_shortFolders.GetSize(); }
    const CString& GetShortFolder(int n) const { return m_shortFolders[n]; }
    const CString& GetShortMacro(int n) const { return m_shortMacros[n]; }

private:
    void Build();
    void Append(LPCSTR pszMacro, const CString& strFolder);
    BOOL RewriteFile(LPCSTR pszFile, bool bCollapse, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;
    BOOL RewriteTextFile(LPCSTR pszFile, bool bCollapse, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;
    BOOL RewriteBinaryFile(LPCSTR pszFile, bool bCollapse, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const;
    // Rewrites the zero-terminated strings of the buffer; TRUE when anything changed.
    BOOL RewriteBuffer(std::vector<char>& buffer, bool bCollapse, BOOL bWithAppPaths,
                       BOOL bDoubleBackslashes) const;

    CStringArray m_macros;
    CStringArray m_folders;        // upper case, index-aligned with m_macros
    CStringArray m_shortFolders;   // upper case, only those that differ from the long form
    CStringArray m_shortMacros;
    CString m_appPath;
    CString m_appExePath;
    CString m_appPathShort;
    CString m_appExePathShort;
};

// The process's table, built on first use.
CPathMacros& GetPathMacros();

// Replaces every occurrence of pszFind, compared without regard to case, by pszReplacement and
// keeps the rest of the text as it was. The number of replacements.
int ReplaceNoCase(CString& strText, LPCSTR pszFind, LPCSTR pszReplacement);
