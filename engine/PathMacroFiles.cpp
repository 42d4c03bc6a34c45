// CPathMacros: collapsing and expanding the paths inside whole files.
#include "engine/PathMacros.h"

#include "engine/PathChecks.h"
#include "engine/TextFileTest.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "mfc/Exception.h"
#include "mfc/StdioFile.h"

namespace {

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// UTF-16 text cannot be rewritten line by line as 8-bit text.
bool StartsWithUtf16Mark(LPCSTR pszFile)
{
    // A file that cannot be opened or read counts as unmarked; the caller's own open or read then
    // deals with the failure.
    CFile file;
    if (!file.Open(pszFile, CFile::modeRead | CFile::shareDenyNone))
        return false;
    BYTE mark[2] = {0, 0};
    UINT nRead = 0;
    try {
        nRead = file.Read(mark, 2);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // Either byte order counts. A file shorter than two bytes has no mark.
    return nRead == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF));
}

}  // namespace

// Collapses: folder paths in the file become macros.
BOOL CPathMacros::RewriteRegFilePaths(LPCSTR pszFile, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    return RewriteFile(pszFile, true, bWithAppPaths, bDoubleBackslashes);
}

// Expands: macros in the file become this machine's folder paths.
BOOL CPathMacros::ReplaceMacrosInRegFile(LPCSTR pszFile, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    return RewriteFile(pszFile, false, bWithAppPaths, bDoubleBackslashes);
}

BOOL CPathMacros::RewriteFile(LPCSTR pszFile, bool bCollapse, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    if (IsTextFile(pszFile))
        return RewriteTextFile(pszFile, bCollapse, bWithAppPaths, bDoubleBackslashes);
    return RewriteBinaryFile(pszFile, bCollapse, bWithAppPaths, bDoubleBackslashes);
}

// Writes the converted lines to a temporary file and then moves that over the original. A failure
// before the move leaves the original as it was.
BOOL CPathMacros::RewriteTextFile(LPCSTR pszFile, bool bCollapse, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    if (StartsWithUtf16Mark(pszFile)) {
        LogPrintf("Failed  Open File : %s", pszFile);
        return FALSE;
    }
    CStdioFile source;
    // Others may read the source meanwhile but not write to it, so the copy matches one state of
    // the file.
    if (!source.Open(pszFile, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) {
        LogPrintf("Failed  Open File : %s", pszFile);
        return FALSE;
    }
    CString strTemp = GetTempFilePath("");
    CStdioFile target;
    if (strTemp.IsEmpty() || !target.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        LogPrintf("Failed  Open File : %s", (LPCSTR)strTemp);
        if (!strTemp.IsEmpty())
            ::DeleteFileA(strTemp);
        return FALSE;
    }
    try {
        CString strLine;
        while (source.ReadString(strLine)) {
            if (bCollapse)
                ReplaceMacrosNoCase(strLine, bWithAppPaths, bDoubleBackslashes);
            else
                ReplaceMacros(strLine, bWithAppPaths, bDoubleBackslashes);
            // ReadString drops the line end, so it is added again here. A last line that had none
            // gains one.
            target.WriteString(strLine + "\n");
        }
        // Both files must be closed before the move, since Windows does not replace a file that is
        // held open this way. Closing the target inside the try also catches an error in writing
        // its last buffered data.
        target.Close();
        source.Close();
    } catch (CException* e) {
        e->Delete();
        // Abort closes without throwing. The target has to be closed before its temporary file can
        // be deleted.
        target.Abort();
        source.Abort();
        ::DeleteFileA(strTemp);
        LogPrintf("Failed  Open File : %s", pszFile);
        return FALSE;
    }
    // One move replaces the file, so that it is never missing; across drives it copies.
    if (!MoveReplacing(strTemp, pszFile)) {
        LogPrintf("Failed to rename File :\n %s\nto\n%s", (LPCSTR)strTemp, pszFile);
        ::DeleteFileA(strTemp);
        return FALSE;
    }
    return TRUE;
}

// Holds the whole file in memory and writes it back in place, under an exclusive open so that
// nobody sees or changes it halfway. A file without any match is not written and still returns
// TRUE.
BOOL CPathMacros::RewriteBinaryFile(LPCSTR pszFile, bool bCollapse, BOOL bWithAppPaths, BOOL bDoubleBackslashes) const
{
    CFile file;
    if (!file.Open(pszFile, CFile::modeReadWrite | CFile::shareExclusive)) {
        LogPrintf("Failed  Open File : %s", pszFile);
        return FALSE;
    }
    try {
        ULONGLONG nLength = file.GetLength();
        // RewriteBuffer passes string lengths as int, so a larger file is refused before memory is
        // taken for it.
        if (nLength > 0x7FFFFFFF) {
            LogPrintf("Failed  Open File : %s", pszFile);
            return FALSE;
        }
        std::vector<char> buffer((size_t)nLength);
        // A short read ends here, before anything is written, so the file keeps its content.
        if (nLength > 0 && file.Read(buffer.data(), (UINT)nLength) != (UINT)nLength) {
            LogPrintf("Failed  Open File : %s", pszFile);
            return FALSE;
        }
        if (RewriteBuffer(buffer, bCollapse, bWithAppPaths, bDoubleBackslashes)) {
            // Reading left the position at the end of the file, hence the seek. SetLength cuts the
            // old tail: when 100 bytes shrink to 90, the last 10 would otherwise remain.
            file.SeekToBegin();
            file.Write(buffer.data(), (UINT)buffer.size());
            file.SetLength(buffer.size());
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        LogPrintf("Failed  Open File : %s", pszFile);
        return FALSE;
    }
    return TRUE;
}

// Takes the buffer as strings that end in a zero byte and converts each from its first letter or
// digit onwards. The zero lies outside the replaced range, so it stays while the bytes after it
// move when the length changes. Returns whether anything changed, which decides if the file is
// written.
BOOL CPathMacros::RewriteBuffer(std::vector<char>& buffer, bool bCollapse, BOOL bWithAppPaths,
                                BOOL bDoubleBackslashes) const
{
    BOOL bChanged = FALSE;
    size_t nPos = 0;
    while (nPos < buffer.size()) {
        if (!IsAsciiLetterOrDigit(buffer[nPos])) {
            nPos++;
            continue;
        }
        // The scan passes over "$" and stops at a letter. For "$$P_WIN$$\a" at position 0 it stops
        // at 2, and the start must go back to 0 or the macro would not be recognised.
        size_t nStart = nPos;
        // An expanded macro keeps its leading "$$".
        if (!bCollapse && nStart >= 2 && buffer[nStart - 1] == '$' && buffer[nStart - 2] == '$')
            nStart -= 2;
        // The string ends at its zero or at the end of the buffer.
        size_t nEnd = nPos;
        while (nEnd < buffer.size() && buffer[nEnd] != '\0')
            nEnd++;
        CString strOld(buffer.data() + nStart, (int)(nEnd - nStart));
        CString strNew = strOld;
        if (bCollapse)
            ReplaceMacrosNoCase(strNew, bWithAppPaths, bDoubleBackslashes);
        else
            ReplaceMacros(strNew, bWithAppPaths, bDoubleBackslashes);
        if (strNew == strOld) {
            // Replacement works on substrings: no later start inside this string changes.
            nPos = nEnd;
            continue;
        }
        // Positions are kept as indexes because erase and insert can invalidate iterators. From
        // here on nEnd no longer marks the end of the string.
        buffer.erase(buffer.begin() + (std::ptrdiff_t)nStart, buffer.begin() + (std::ptrdiff_t)nEnd);
        buffer.insert(buffer.begin() + (std::ptrdiff_t)nStart, (LPCSTR)strNew, (LPCSTR)strNew + strNew.GetLength());
        // Goes on behind the new text, so that it is not converted again. A string at 10 that
        // becomes 9 characters long continues at 19, on its zero.
        nPos = nStart + (size_t)strNew.GetLength();
        bChanged = TRUE;
    }
    return bChanged;
}
