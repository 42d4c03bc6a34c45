/*
 * Compiles a program definition file into a binary archive. The caller sets the XML path, then the
 * output path, then calls Compile, which reads the definitions into memory and serializes them.
 * The output is written to a temporary file beside its final place and moved over the old one only
 * when complete, so a failed compile leaves an earlier output as it was. Failures come back as a
 * code with a text in strError.
 */
#include "compiler/ProgramCompiler.h"

#include "compiler/GException.h"
#include "engine/CatalogFiles.h"
#include "foundation/FileUtils.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"

#include <algorithm>

namespace {

const char kOutputIsInput[] = "The compiled file would replace the program definition file itself.";

// The full form of a path, for comparing two paths.
CString FullPath(LPCSTR pszPath)
{
    char szFull[MAX_PATH];
    DWORD n = ::GetFullPathNameA(pszPath, MAX_PATH, szFull, nullptr);
    // On success n is the length without the terminator; when the buffer is too small it is the
    // size needed. Both 0 and MAX_PATH or more therefore mean that szFull is unusable, and the
    // path is compared as given.
    return (n == 0 || n >= MAX_PATH) ? CString(pszPath) : CString(szFull);
}

// Whether two paths name one file: the same full path, or (for existing files) the same file
// under another name, such as its short name or another link to it.
BOOL IsSameFile(LPCSTR pszFirst, LPCSTR pszSecond)
{
    // Comparing names comes first because it also works when the files do not exist or cannot be
    // opened.
    if (FullPath(pszFirst).CompareNoCase(FullPath(pszSecond)) == 0)
        return TRUE;
    BY_HANDLE_FILE_INFORMATION info[2];
    LPCSTR paths[2] = {pszFirst, pszSecond};
    for (int i = 0; i < 2; ++i) {
        // Access 0 asks only for the file's attributes, so this works even while another program
        // has the file open for itself. The backup flag lets a folder be opened too.
        HANDLE h = ::CreateFileA(paths[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        // A path that cannot be opened, such as an output not yet created, counts as a different
        // file.
        if (h == INVALID_HANDLE_VALUE)
            return FALSE;
        BOOL bKnown = ::GetFileInformationByHandle(h, &info[i]);
        ::CloseHandle(h);
        if (!bKnown)
            return FALSE;
    }
    // Volume serial number and file index together identify a file, so two hard links to it
    // compare equal.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// The reason of a failed system call on the output file, as a file exception words it.
CString SystemReason(DWORD dwError, LPCSTR pszPath)
{
    int nCause = CFileException::OsErrorToException((LONG)dwError);
    return TakeExceptionMessage(new CFileException(nCause, (LONG)dwError, pszPath));
}

}  // namespace

CProgramCompiler::CProgramCompiler() : m_pProgram(nullptr)
{
}

void CProgramCompiler::SetOutputPath(const CString& strName, BOOL bRenameIfExists)
{
    CString strPath = strName;
    if (strPath.IsEmpty()) {
        strPath = m_strXmlPath;
        // Only a dot of the file name starts its extension, never one of a folder.
        int nSeparator = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
        int nDot = strPath.ReverseFind('.');
        // With C:\v1.2\job the last dot is at 5 and the last separator at 7, so nothing is cut and
        // the result is C:\v1.2\job.zpc. With neither in the name both are -1, and the extension
        // is simply added.
        if (nDot > nSeparator)
            strPath = strPath.Left(nDot);
        strPath += ".zpc";
    }
    // A free name is chosen here and not in Compile, so GetOutputPath already gives the final name
    // beforehand.
    m_strOutputPath = bRenameIfExists ? UniqueFileName(strPath) : strPath;
}

int CProgramCompiler::Compile(CString& strError)
{
    m_definitions.RemoveAll();
    m_pProgram = nullptr;
    // Checked before anything is read or written, since the final move would otherwise replace the
    // source.
    if (IsSameFile(m_strXmlPath, m_strOutputPath))
        return OutputFailure(strError, kOutputIsInput);
    try {
        ReadDefinitions();
    } catch (CGException* e) {
        strError = e->Format();
        // Taken before Delete, which frees the exception.
        int nCode = e->m_nCode;
        e->Delete();
        // Drops whatever was read before the error, so a failed compile leaves no partial program
        // in memory.
        m_definitions.RemoveAll();
        m_pProgram = nullptr;
        return nCode;
    }
    return WriteOutput(strError);
}

int CProgramCompiler::OutputFailure(CString& strError, const CString& strReason)
{
    strError = CGException::MessageText(CGException::outputNotCreated) + "\r\n" + strReason;
    return CGException::outputNotCreated;
}

int CProgramCompiler::WriteOutput(CString& strError)
{
    int nSeparator = std::max(m_strOutputPath.ReverseFind('\\'), m_strOutputPath.ReverseFind('/'));
    // Keeps the separator: C:\a.zpc gives C:\, whereas C: alone would mean the current folder of
    // that drive. A bare file name uses the current folder.
    CString strFolder = nSeparator < 0 ? CString(".") : m_strOutputPath.Left(nSeparator + 1);
    char szTemp[MAX_PATH];
    // With 0 as its number the call also creates the file, so each failure below has to delete it.
    // Using the output's own folder keeps both names on one volume, and the final move is then a
    // rename.
    if (::GetTempFileNameA(strFolder, "zpc", 0, szTemp) == 0)
        return OutputFailure(strError, SystemReason(::GetLastError(), m_strOutputPath));

    CFile file;
    CFileException openError;
    if (!file.Open(szTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &openError)) {
        ::DeleteFileA(szTemp);
        return OutputFailure(strError, SystemReason((DWORD)openError.m_lOsError, m_strOutputPath));
    }
    try {
        CArchive ar(&file, CArchive::store, 4096);
        m_definitions.Serialize(ar);
        // Closing the archive writes out its buffer. Done inside the try block, a full disk is
        // reported here and the temporary file is never moved into place.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // Abort closes the file without throwing. It has to come before the deletion, which would
        // fail while the file is open exclusively.
        file.Abort();
        ::DeleteFileA(szTemp);
        // The temporary name means nothing to the user: the message names the output file.
        if (e->IsKindOf(RUNTIME_CLASS(CFileException)))
            static_cast<CFileException*>(e)->m_strFileName = m_strOutputPath;
        else if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
            static_cast<CArchiveException*>(e)->m_strFileName = m_strOutputPath;
        return OutputFailure(strError, TakeExceptionMessage(e));
    }
    if (!::MoveFileExA(szTemp, m_strOutputPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Saved at once, because the deletion that follows may change the last error.
        DWORD dwError = ::GetLastError();
        ::DeleteFileA(szTemp);
        return OutputFailure(strError, SystemReason(dwError, m_strOutputPath));
    }
    return CGException::success;
}
