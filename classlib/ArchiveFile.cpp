#include "classlib/ArchiveFile.h"

#include "mfc/File.h"

ArchiveFileResult SaveArchiveFile(LPCSTR pszPath, const std::function<void(CArchive&)>& write, CException** ppError)
{
    if (ppError != nullptr)
        *ppError = nullptr;
    CString strTemp = CString(pszPath) + ".new";
    CFile file;
    if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return archiveFileNotCreated;
    BOOL bWritten = FALSE;
    try {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
        file.Close();
        bWritten = TRUE;
    } catch (CException* e) {
        file.Abort();
        if (ppError != nullptr)
            *ppError = e;
        else
            e->Delete();
    }
    if (bWritten && ::MoveFileExA(strTemp, pszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return archiveFileSaved;
    ::DeleteFileA(strTemp);
    return archiveFileNotWritten;
}
