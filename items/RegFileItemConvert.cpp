// CRegFileItem: appending one .reg file to another, the ANSI form of exported files, and the path
// macros inside a file.
#include "items/RegFileItem.h"

#include "engine/PathChecks.h"
#include "engine/PathMacros.h"
#include "foundation/RunLog.h"
#include "items/RegText.h"
#include "mfc/Exception.h"
#include "mfc/File.h"
#include "mfc/PromptLayer.h"

namespace {

// The form of an existing file by its first bytes; FALSE when it cannot be read. An empty file
// has none yet.
BOOL ReadFileForm(LPCSTR pszPath, BOOL& bEmpty, CRegText::Encoding& nEncoding)
{
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    // Both bytes start as zero, so a file of no or one byte cannot match a mark by chance.
    BYTE mark[2] = {0, 0};
    UINT nRead = 0;
    try {
        nRead = file.Read(mark, sizeof(mark));
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    bEmpty = nRead == 0;
    // Either byte order of the UTF-16 mark counts. FF FE or FE FF gives Unicode; a file of one
    // byte, or one starting with "RE", counts as ANSI.
    bool bUnicode = nRead == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF));
    nEncoding = bUnicode ? CRegText::encodingUnicode : CRegText::encodingAnsi;
    return TRUE;
}

void LogDroppedKeys(const std::vector<std::wstring>& dropped, LPCSTR pszFile)
{
    for (const std::wstring& strKey : dropped)
        LogPrintf("Key left out of %s, the ANSI code page lacks its text : %s", pszFile,
                  (LPCSTR)CString(strKey.c_str()));
}

}  // namespace

BOOL CRegFileItem::AppendRegFile(LPCSTR pszTarget, LPCSTR pszSource)
{
    if (!IsExistingFile(pszTarget) || !IsExistingFile(pszSource))
        return FALSE;
    BOOL bEmpty = FALSE;
    CRegText::Encoding nTargetEncoding = CRegText::encodingAnsi;
    if (!ReadFileForm(pszTarget, bEmpty, nTargetEncoding)) {
        LogPrintf("Failed  Open File : %s", pszTarget);
        return FALSE;
    }
    // The source is loaded before the target is opened for writing, so an unreadable source leaves
    // the target untouched.
    CRegText source;
    if (!source.Load(pszSource)) {
        LogPrintf("Fail  Open File : %s", pszSource);
        return FALSE;
    }
    std::string bytes;
    // An empty target has no form to match, so the source goes in unconverted and sets the form
    // that later appends follow.
    if (bEmpty) {
        bytes = source.GetBytes(TRUE);
    } else {
        std::vector<std::wstring> dropped;
        // FALSE with a list lets the conversion go on without the keys that do not fit.
        // ConvertUnicodeFileToAnsi passes TRUE instead and gives up on the whole file.
        source.ConvertTo(nTargetEncoding, FALSE, &dropped);
        LogDroppedKeys(dropped, pszTarget);
        // A blank line between the two files' keys.
        std::string separator = nTargetEncoding == CRegText::encodingUnicode ? std::string("\r\0\n\0", 4) : "\r\n";
        // The Unicode separator holds zero bytes, which is why its length of 4 is spelled out:
        // without it the string would end after "\r".
        bytes = separator + source.GetBytes(FALSE);
    }
    CFile target;
    if (!target.Open(pszTarget, CFile::modeWrite | CFile::modeNoTruncate | CFile::shareDenyWrite)) {
        LogPrintf("Failed  Open File : %s", pszTarget);
        return FALSE;
    }
    try {
        target.SeekToEnd();
        target.Write(bytes.data(), (UINT)bytes.size());
        // Close can throw as well, so it belongs inside the try; Abort in the handler closes the
        // file without throwing.
        target.Close();
    } catch (CException* e) {
        e->Delete();
        target.Abort();
        LogPrintf("Failed  Open File : %s", pszTarget);
        return FALSE;
    }
    return TRUE;
}

void CRegFileItem::ConvertToAnsiRegedit4(LPCSTR pszFile)
{
    LogPrintf("Convert Registry File to ANSI %s", pszFile);
    if (ConvertUnicodeFileToAnsi(pszFile))
        LogPrintf("Covernt Windows Registry To REGEDIT: %s", pszFile);
}

BOOL CRegFileItem::ConvertUnicodeFileToAnsi(LPCSTR pszFile)
{
    CRegText text;
    if (!text.Load(pszFile)) {
        CPromptLayer::MessageBox("Failed to open file Unicode file", nullptr, MB_OK);
        return FALSE;
    }
    // FALSE also means that there was nothing to convert, so callers cannot take it for an error.
    if (!text.IsUnicode())
        return FALSE;
    // A file on its own stays whole: rather UTF-16 than keys lost.
    if (!text.ConvertTo(CRegText::encodingAnsi, TRUE, nullptr)) {
        LogPrintf("The registry file stays in Unicode, the ANSI code page lacks some of its text : %s", pszFile);
        return FALSE;
    }
    // The conversion worked on the text in memory; up to this point the file on disk is unchanged.
    if (!text.Save(pszFile)) {
        CPromptLayer::MessageBox("Failed to write ANIS Code fille", nullptr, MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CRegFileItem::ApplyPathMacros(LPCSTR pszFile, LPCSTR pszRootPath)
{
    CPathMacros& macros = GetPathMacros();
    // The roots must be set before the rewrite. The restore sets its own roots through the same
    // accessor, so none may be assumed from an earlier call.
    macros.SetRoots(pszRootPath, "");
    return macros.RewriteRegFilePaths(pszFile, FALSE, TRUE);
}
