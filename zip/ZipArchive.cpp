/*
 * Keeps an archive's state from opening to closing, with the storage for the file and the central
 * directory for its entries. Every way of opening prepares the storage and then runs OpenInternal,
 * which resets the settings of the last archive and reads the directory of an existing one.
 * Password and root path must therefore be set after opening, while SetAdvanced works only on a
 * closed archive. Close ends an open entry, writes the directory, frees the buffers and closes the
 * storage, in that order. m_iFileOpened tells whether an entry is being read or written and blocks
 * some setters meanwhile.
 */
#include "zip/ZipArchive.h"

#include "zip/ZipCompatibility.h"
#include "zip/ZipException.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipPlatform.h"

#include <string.h>

CZipArchive::CZipArchive()
    : m_iArchiveSystCompatib(ZipPlatform::iSystemID), m_bCaseSensitive(ZipPlatform::bDefaultCaseSensitivity)
{
    memset(&m_stream, 0, sizeof(m_stream));
    m_centralDir.m_pStorage = &m_storage;
}

// Writes no central directory: that is done in Close, which has to run before a changed archive is
// destroyed.
CZipArchive::~CZipArchive()
{
    ReleaseKeptStream();
}

void CZipArchive::ThrowError(int iCause) const
{
    CZipException::ThrowError(iCause, m_storage.m_pFile != nullptr ? m_storage.m_pFile->GetFilePath() : CString());
}

bool CZipArchive::Open(LPCSTR lpszPathName, int iMode, int iVolumeSize)
{
    // The range test relies on the modes being numbered in a row from zipOpen to zipCreateSpan.
    if (!IsClosed() || iMode < zipOpen || iMode > zipCreateSpan)
        return false;
    // A negative size becomes 0 here; cast directly, -1 would turn into an enormous volume size.
    m_storage.Open(lpszPathName, iMode, iVolumeSize > 0 ? (ULONGLONG)iVolumeSize : 0);
    OpenInternal(iMode);
    return true;
}

bool CZipArchive::Open(CZipAbstractFile& af, int iMode)
{
    // A caller's file object is accepted only for the modes without volumes.
    if (!IsClosed() || (iMode != zipOpen && iMode != zipOpenReadOnly && iMode != zipCreate))
        return false;
    m_storage.Attach(&af, iMode);
    OpenInternal(iMode);
    return true;
}

bool CZipArchive::OpenEx(const CString& szPathName, int iMode, ULONGLONG uVolumeSize, bool bFolderForm)
{
    if (!IsClosed() || iMode < zipOpen || iMode > zipCreateSpan ||
        (bFolderForm && iMode != zipCreate && iMode != zipCreateSpan))
        return false;
    // Set only after the checks, so a refused call leaves the destination of the archive already
    // open alone.
    m_szDestinationPath = szPathName;
    m_szLastCopyFolder.Empty();
    if (bFolderForm)
        m_storage.OpenEx(szPathName, iMode, uVolumeSize);
    else
        m_storage.Open(szPathName, iMode, uVolumeSize);
    OpenInternal(iMode);
    return true;
}

void CZipArchive::SetAppendOnExtract(int iAppend)
{
    m_bAppendOnExtract = iAppend != 0;
    // Emptied when switching on as well: the list of targets starts afresh with every call.
    m_appendTargets.clear();
}

void CZipArchive::ContinueAppendTarget(LPCSTR lpszPath)
{
    // Switches appending on without clearing the targets named before, as SetAppendOnExtract
    // would. The path is stored in upper case so that it can be matched without regard to case.
    m_bAppendOnExtract = true;
    CString szUpper = lpszPath;
    szUpper.MakeUpper();
    m_appendTargets.insert(std::string((LPCSTR)szUpper));
}

void CZipArchive::OpenInternal(int iMode)
{
    m_bAppendOnExtract = false;
    m_appendTargets.clear();
    m_szBlowfishKey.Empty();
    m_pszPassword.Release();
    m_iFileOpened = fileNothing;
    m_centralDir.Init();
    m_iArchiveSystCompatib = ZipPlatform::iSystemID;
    m_szRootPath.Empty();
    // An archive being created has no directory to read.
    if (iMode != zipOpen && iMode != zipOpenReadOnly)
        return;
    try {
        m_centralDir.Read();
    } catch (...) {
        // An archive that cannot be read is not left half open.
        m_centralDir.Clear();
        m_storage.Close(true);
        throw;
    }
    if (m_centralDir.GetCount() > 0) {
        // The first entry speaks for the whole archive; with an unsupported system, or no entries,
        // the platform's own value set above stays.
        int iSystem = m_centralDir.GetAt(0)->GetSystemCompatibility();
        if (ZipCompatibility::IsPlatformSupported(iSystem))
            m_iArchiveSystCompatib = iSystem;
    }
}

// Two different questions: with bArchive, whether the storage has no current volume (-1); without
// it, whether the file object is missing or closed. An open archive on an empty memory file
// answers them differently.
bool CZipArchive::IsClosed(bool bArchive) const
{
    if (bArchive)
        return m_storage.GetCurrentVolume() == -1;
    return m_storage.m_pFile == nullptr || m_storage.m_pFile->IsClosed();
}

void CZipArchive::Close(int iAfterException, bool bUpdateTimeStamp)
{
    m_targetFolder.Close();
    // The mark is the archive's being written, never the next one's.
    m_szHeadMark.Empty();
    // After an exception the archive may count as closed while its file is still open; then the
    // work goes on, so that the file is closed too.
    if (IsClosed() && (iAfterException == afNoException || IsClosed(false)))
        return;
    // Closing the archive gives up an entry still being read; its checks are of no use now.
    if (m_iFileOpened == fileExtract)
        CloseFile(nullptr, true);
    else if (m_iFileOpened == fileCompress)
        CloseNewFile(iAfterException != afNoException);
    // (A memory file that holds nothing yet counts as closed: the archive's state is what counts.)
    if (iAfterException != afAfterException && !IsClosed() && !m_storage.IsReadOnly() && !m_storage.IsAccounting()) {
        // Reached with any value but afAfterException. If the directory cannot be written,
        // everything is released here before the exception goes on, since the clean-up below is
        // then skipped.
        try {
            m_centralDir.Write(StartCallback(CZipActionCallback::cbSave, "", ""));
        } catch (...) {
            m_centralDir.Clear();
            ReleaseBuffers();
            ReleaseKeptStream();
            m_storage.Close(true);
            throw;
        }
    }

    // Gathered now because Clear empties the directory. The time is set on the file only after the
    // storage has closed, when no further write can change it and its path is known.
    time_t tNewest = 0;
    if (bUpdateTimeStamp) {
        for (WORD i = 0; i < m_centralDir.GetCount(); ++i) {
            time_t t = m_centralDir.GetAt(i)->GetExactTime();
            if (t > tNewest)
                tNewest = t;
        }
    }
    m_centralDir.Clear();
    ReleaseBuffers();
    ReleaseKeptStream();
    CString szPath = m_storage.Close(iAfterException == afAfterException);
    if (bUpdateTimeStamp && !szPath.IsEmpty())
        ZipPlatform::SetFileModTime(szPath, tNewest);
}

void CZipArchive::ReleaseBuffers()
{
    // The read buffer held the user's files: nothing of them stays behind in freed memory.
    if (m_readBuffer.IsAllocated())
        memset(m_readBuffer, 0, m_readBuffer.GetSize());
    m_readBuffer.Release();
    m_pBuffer.Release();
    m_extractBuffer.Release();
}

void CZipArchive::SetAdvanced(int iWriteBuffer, int iGeneralBuffer, int iSearchBuffer)
{
    if (!IsClosed())
        return;
    // Whole 8-byte blocks, so that Blowfish pads only the last piece of a file.
    auto size = [](int iSize) { return (iSize < 1024 ? 1024 : iSize) & ~7; };
    m_storage.m_iWriteBufferSize = (DWORD)size(iWriteBuffer);
    m_iBufferSize = (DWORD)size(iGeneralBuffer);
    m_centralDir.m_iBufferSize = size(iSearchBuffer);
}

void CZipArchive::GetAdvanced(int* piWriteBuffer, int* piGeneralBuffer, int* piSearchBuffer) const
{
    if (piWriteBuffer != nullptr)
        *piWriteBuffer = (int)m_storage.m_iWriteBufferSize;
    if (piGeneralBuffer != nullptr)
        *piGeneralBuffer = (int)m_iBufferSize;
    if (piSearchBuffer != nullptr)
        *piSearchBuffer = m_centralDir.m_iBufferSize;
}

void CZipArchive::SetTempPath(LPCSTR lpszPath, bool bForce)
{
    m_szTempPath = lpszPath;
    if (bForce && lpszPath != nullptr && *lpszPath != '\0')
        ZipPlatform::ForceDirectory(lpszPath);
    CZipPathComponent::RemoveSeparators(m_szTempPath);
}

void CZipArchive::SetRootPath(LPCSTR lpszPath)
{
    // On a closed archive the path would be lost anyway, as OpenInternal empties it.
    if (IsClosed() || m_iFileOpened != fileNothing)
        return;
    m_szRootPath = lpszPath;
    CZipPathComponent::RemoveSeparators(m_szRootPath);
}

bool CZipArchive::SetSystemCompatibility(int iSystemComp)
{
    // The system may change while an entry is being read, but not while one is being written.
    if (IsClosed() || m_iFileOpened == fileCompress || !ZipCompatibility::IsPlatformSupported(iSystemComp))
        return false;
    m_iArchiveSystCompatib = iSystemComp;
    return true;
}

void CZipArchive::SetCallback(CZipActionCallback* pCallback, int iWhich)
{
    // Takes iWhich bit by bit, since each kind has its own place in the map: cbAdd | cbExtract
    // (0x9) stores the functor under 1 and under 8. NULL removes the kinds named and leaves the
    // others.
    for (int iKind = CZipActionCallback::cbAdd; iKind <= CZipActionCallback::cbReplace; iKind <<= 1) {
        if (!(iWhich & iKind))
            continue;
        if (pCallback == nullptr)
            m_callbacks.RemoveKey(iKind);
        else
            m_callbacks.SetAt(iKind, pCallback);
    }
}

bool CZipArchive::GetCallback(int iWhich, CZipActionCallback*& pCallback) const
{
    return m_callbacks.Lookup(iWhich, pCallback) != FALSE;
}

// Gives NULL when no functor is set for the kind, which EndCallback accepts. The type is set
// before Init, so an override of Init can already read it; the base Init sets the totals back to
// 0.
CZipActionCallback* CZipArchive::StartCallback(int iWhich, LPCSTR lpszFileInZip, LPCSTR lpszExternalFile) const
{
    CZipActionCallback* pCallback = nullptr;
    if (!GetCallback(iWhich, pCallback))
        return nullptr;
    pCallback->m_iType = iWhich;
    pCallback->Init(lpszFileInZip, lpszExternalFile);
    return pCallback;
}

bool CZipArchive::SetPassword(LPCSTR lpszPassword)
{
    if (m_iFileOpened != fileNothing)
        return false;
    // The old password goes before the new one is checked: after a refusal for a character above
    // 127 the archive has no password at all.
    m_pszPassword.Release();
    if (lpszPassword == nullptr)
        return true;
    DWORD uLength = (DWORD)strlen(lpszPassword);
    for (DWORD i = 0; i < uLength; ++i)
        if ((BYTE)lpszPassword[i] > 127)
            return false;
    // Stored without a closing NUL; the buffer's size is the length, which is why GetPassword
    // passes it along.
    m_pszPassword.Allocate(uLength);
    if (uLength > 0)
        memcpy(m_pszPassword, lpszPassword, uLength);
    return true;
}

CString CZipArchive::GetPassword() const
{
    return CString(m_pszPassword.GetBuffer(), (int)m_pszPassword.GetSize());
}

bool CZipArchive::SetGlobalComment(LPCSTR lpszComment)
{
    size_t uLength = lpszComment != nullptr ? strlen(lpszComment) : 0;
    // The ZIP format keeps the comment's length in 16 bits, hence at most 65535 bytes.
    if (IsClosed() || m_storage.IsReadOnly() || m_centralDir.IsOnDisk() || uLength > 0xFFFF)
        return false;
    m_centralDir.SetComment(lpszComment, (WORD)uLength);
    return true;
}

CString CZipArchive::GetGlobalComment() const
{
    if (IsClosed())
        return CString();
    const CZipAutoBuffer& comment = m_centralDir.GetComment();
    return CString(comment.GetBuffer(), (int)comment.GetSize());
}

WORD CZipArchive::GetCount() const
{
    return IsClosed() ? 0 : m_centralDir.GetCount();
}

bool CZipArchive::GetFileInfo(CZipFileHeader& fhInfo, WORD uIndex) const
{
    // On failure fhInfo keeps what it held.
    if (IsClosed() || !m_centralDir.IsValidIndex(uIndex))
        return false;
    fhInfo = *m_centralDir.GetAt(uIndex);
    return true;
}

// Mode and folder outlast the archive: OpenInternal empties only the Blowfish key, so this may be
// called before opening and holds for later archives until changed.
void CZipArchive::SetBlowfishMode(bool bBlowfish, LPCSTR lpszFolder)
{
    m_bBlowfish = bBlowfish;
    m_szBlowfishFolder = lpszFolder;
}
