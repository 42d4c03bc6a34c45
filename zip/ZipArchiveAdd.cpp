// CZipArchive: adding a disk file or a file object as a new entry, with the smartness rules, the
// temporary archive of the efficiency check and of replacing, and Blowfish .bf0 entries.
#include "zip/ZipArchive.h"

#include "zip/Blowfish.h"
#include "zip/ZipCompatibility.h"
#include "zip/ZipException.h"
#include "zip/ZipFile.h"
#include "zip/ZipMemFile.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipPlatform.h"

#include <memory>

namespace {

// Puts the archive's password back however the add ends.
class PasswordKeeper
{
public:
    explicit PasswordKeeper(CZipAutoBuffer& password) : m_password(password), m_saved(password) {}
    ~PasswordKeeper() { m_password = m_saved; }
    PasswordKeeper(const PasswordKeeper&) = delete;
    PasswordKeeper& operator=(const PasswordKeeper&) = delete;

private:
    CZipAutoBuffer& m_password;
    CZipAutoBuffer m_saved;
};

// Reads go in whole 8-byte blocks, so that Blowfish pads only the last piece of a file.
DWORD ReadBufferSize(DWORD nBufSize)
{
    return nBufSize < 8 ? 8 : nBufSize & ~7u;
}

}  // namespace

bool CZipArchive::AddFileFromPath(LPCSTR lpszFilePath, LPCSTR lpszFileNameInZip, int iComprLevel, int,
                                  DWORD nBufSize)
{
    CZipAddNewFileInfo info(lpszFilePath, lpszFileNameInZip);
    info.m_iComprLevel = iComprLevel;
    info.m_nBufSize = nBufSize;
    return AddNewFile(info);
}

bool CZipArchive::AddFileFromObject(CZipAbstractFile& file, LPCSTR lpszFileNameInZip, int iComprLevel, int,
                                    DWORD nBufSize)
{
    CZipAddNewFileInfo info(&file, lpszFileNameInZip);
    info.m_iComprLevel = iComprLevel;
    info.m_nBufSize = nBufSize;
    return AddNewFile(info);
}

bool CZipArchive::AddNewFile(CZipAddNewFileInfo& info)
{
    // The folder form has no archive file to add to.
    if (IsClosed() || m_iFileOpened != fileNothing || m_storage.IsReadOnly() || m_storage.IsAccounting())
        return false;
    CString szPath = info.m_szFilePath;
    CZipPathComponent::RemoveSeparators(szPath);
    if (szPath.IsEmpty() && info.m_pFile == nullptr)
        return false;
    // The name without ".bf0": an add handed on to another archive (or again to this one)
    // enciphers and names the entry there, once.
    CString szPlainName = info.m_szFileNameInZip;
    if (szPlainName.IsEmpty() && info.m_pFile == nullptr)
        szPlainName = info.m_bFullPath ? CZipPathComponent(szPath).GetNoDrive() : TrimRootPath(szPath);
    CString szName = szPlainName;
    if (IsBlowfishOn())
        szName += kBlowfishSuffix;

    int iReplaceIndex = info.m_iReplaceIndex == -2 ? FindFile(szPlainName) : info.m_iReplaceIndex;
    if (iReplaceIndex < 0)
        iReplaceIndex = -1;
    else if (!IsSingleFile() || !m_centralDir.IsValidIndex(iReplaceIndex))
        return false;
    bool bReplace = iReplaceIndex >= 0;

    CZipFileHeader header;
    header.SetSystemCompatibility(m_iArchiveSystCompatib);
    header.SetFileName(szName);
    DWORD uAttr = ZipPlatform::dwDefaultFileAttributes;
    time_t tTime = time(nullptr);
    ULONGLONG uFileSize = 0;
    if (info.m_bStatusKnown && info.m_pFile != nullptr) {
        // A piece of the file the status describes: the file's time, but the plain attributes,
        // for the pieces are joined by appending one after the other (a read-only first piece
        // would refuse the rest).
        tTime = info.m_tModTime;
    } else if (info.m_bStatusKnown) {
        uAttr = info.m_uAttr;
        uFileSize = info.m_uFileSize;
        tTime = info.m_tModTime;
    } else if (info.m_pFile == nullptr && !ZipPlatform::GetFileStatus(szPath, uAttr, uFileSize, tTime)) {
        return false;
    } else if (info.m_pFile != nullptr) {
        // A piece of a file carries the file's own time, which its restore gives back.
        info.m_pFile->GetModTime(tTime);
    }
    info.m_tModTime = tTime;
    bool bFolder = info.m_pFile == nullptr && (uAttr & 0x10) != 0;
    // No ZIP64: a file of 4 GiB or more would be stored with wrapped sizes.
    if (!bFolder && uFileSize > uMaxSize)
        CZipException::ThrowError(CZipException::fileTooLarge, szPath);
    header.SetExactTime(tTime);
    header.SetHostAttributes(uAttr);
    if (m_iArchiveSystCompatib != ZipCompatibility::zcUnix && (header.m_uExternalAttr >> 16) == 0)
        header.m_uExternalAttr |= ZipCompatibility::ConvertToSystem(uAttr & 0xFFFF, ZipPlatform::iSystemID,
                                                                    ZipCompatibility::zcUnix) & 0xFFFF0000;

    int iSmartLevel = info.m_iSmartLevel;
    bool bInternal = (iSmartLevel & CZipAddNewFileInfo::smInternal) != 0;
    if (bInternal)
        iSmartLevel = 0;
    CZipActionCallback* pCallback =
        StartCallback(bInternal ? CZipActionCallback::cbAddStore : CZipActionCallback::cbAdd, szName, szPath);
    PasswordKeeper password(m_pszPassword);
    if (bFolder)
        return AddFolder(header, info, iSmartLevel, pCallback, iReplaceIndex);

    int iLevel = info.m_iComprLevel;
    bool bCompress = iLevel != 0;
    bool bCheckEfficiency = (iSmartLevel & CZipAddNewFileInfo::smCheckEfficiency) != 0 && bCompress;
    bool bZeroCheck = (iSmartLevel & CZipAddNewFileInfo::smPassNotForEmpty) != 0 && m_pszPassword.GetSize() > 0;
    bool bSmallCheck = (iSmartLevel & CZipAddNewFileInfo::smStoreSmall) != 0 && bCompress;
    DWORD uSize = info.m_pFile != nullptr ? info.m_pFile->GetLength() : (DWORD)uFileSize;
    if (bZeroCheck && uSize == 0)
        m_pszPassword.Release();
    if (bSmallCheck && uSize < 5)
        iLevel = 0;
    bCompress = iLevel != 0;
    bool bTemporary = (bCheckEfficiency && !IsSingleFile()) || (bReplace && bCompress);
    if (bTemporary) {
        // The temporary archive reports the add to the same functor, from its own Init on.
        int iResult = AddThroughTemporary(info, szPlainName, iLevel, iSmartLevel, uSize, iReplaceIndex);
        if (iResult >= 0)
            return iResult != 0;
    }
    DWORD uStart = info.m_pFile != nullptr ? info.m_pFile->GetPosition() : 0;
    if (!AddDirect(header, info, iLevel, iReplaceIndex, pCallback))
        return false;
    if (!bCheckEfficiency || bTemporary || !RemoveLast(false))
        return true;
    // Compression made the file larger: it is stored instead.
    if (info.m_pFile != nullptr)
        info.m_pFile->Seek(uStart, CZipAbstractFile::begin);
    CZipAddNewFileInfo stored = info;
    stored.m_szFileNameInZip = szPlainName;
    stored.m_iComprLevel = 0;
    stored.m_iSmartLevel = CZipAddNewFileInfo::smInternal;
    stored.m_iReplaceIndex = -1;
    return AddNewFile(stored);
}

bool CZipArchive::AddFolder(CZipFileHeader& header, const CZipAddNewFileInfo& info, int iSmartLevel,
                            CZipActionCallback* pCallback, int iReplaceIndex)
{
    if (pCallback != nullptr)
        pCallback->SetTotal(0);
    if ((iSmartLevel & CZipAddNewFileInfo::smPassNotForFolders) != 0)
        m_pszPassword.Release();
    bool bResult = UpdateReplaceIndex(iReplaceIndex, info.m_szFileNameInZip) &&
                   OpenNewFile(header, iReplaceIndex >= 0 ? ReplaceLevel(iReplaceIndex) : 0) && CloseNewFile(false);
    EndCallback(pCallback);
    return bResult;
}

int CZipArchive::AddThroughTemporary(const CZipAddNewFileInfo& info, const CString& szPlainName, int iLevel,
                                     int iSmartLevel, DWORD uSize, int iReplaceIndex)
{
    bool bCheckEfficiency = (iSmartLevel & CZipAddNewFileInfo::smCheckEfficiency) != 0;
    std::unique_ptr<CZipMemFile> pMemory;
    CString szTempFile;
    if (bCheckEfficiency && (iSmartLevel & CZipAddNewFileInfo::smCheckInMemory) != 0) {
        pMemory.reset(new CZipMemFile(1024));
    } else {
        szTempFile = ZipPlatform::GetTemporaryName(m_szTempPath.IsEmpty() ? nullptr : (LPCSTR)m_szTempPath, uSize);
        if (szTempFile.IsEmpty())
            return -1;
    }
    CZipArchive temporary;
    temporary.SetAdvanced((int)m_storage.m_iWriteBufferSize, (int)m_iBufferSize, m_centralDir.m_iBufferSize);
    bool bResult = false;
    try {
        if (pMemory)
            temporary.Open(*pMemory, zipCreate);
        else
            temporary.Open(szTempFile, zipCreate);
        temporary.SetRootPath(m_szRootPath);
        temporary.m_pszPassword = m_pszPassword;
        temporary.m_iArchiveSystCompatib = m_iArchiveSystCompatib;
        CZipActionCallback* pAddCallback = nullptr;
        if (GetCallback(CZipActionCallback::cbAdd, pAddCallback))
            temporary.SetCallback(pAddCallback, CZipActionCallback::cbAdd);
        // The data is enciphered there, once, and the entry named there.
        temporary.SetBlowfishMode(m_bBlowfish, m_szBlowfishFolder);
        temporary.SetBlowfishKey(m_szBlowfishKey);

        CZipAddNewFileInfo inner = info;
        inner.m_szFileNameInZip = szPlainName;
        inner.m_iComprLevel = iLevel;
        inner.m_iSmartLevel = 0;
        inner.m_iReplaceIndex = -1;
        DWORD uStart = info.m_pFile != nullptr ? info.m_pFile->GetPosition() : 0;
        bResult = temporary.AddNewFile(inner);
        if (bResult) {
            CZipFileHeader* pHeader = temporary.m_centralDir.GetAt(0);
            if (bCheckEfficiency && pHeader->GetDataSize() > pHeader->m_uUncomprSize) {
                if (info.m_pFile != nullptr)
                    info.m_pFile->Seek(uStart, CZipAbstractFile::begin);
                inner.m_iComprLevel = 0;
                inner.m_iSmartLevel = CZipAddNewFileInfo::smInternal;
                inner.m_iReplaceIndex = iReplaceIndex;
                bResult = AddNewFile(inner);
            } else {
                CZipActionCallback* pCopyCallback =
                    StartCallback(CZipActionCallback::cbAddTmp, pHeader->GetFileName(), info.m_szFilePath);
                bResult = GetFromArchive(temporary, 0, iReplaceIndex, true, pCopyCallback);
            }
        }
    } catch (...) {
        // The temporary archive is thrown away: its directory is not needed.
        temporary.Close(afAfterException);
        if (!szTempFile.IsEmpty())
            ZipPlatform::RemoveFile(szTempFile, false);
        throw;
    }
    temporary.Close(afAfterException);
    if (!szTempFile.IsEmpty())
        ZipPlatform::RemoveFile(szTempFile, false);
    return bResult ? 1 : 0;
}

bool CZipArchive::AddDirect(CZipFileHeader& header, const CZipAddNewFileInfo& info, int iLevel, int iReplaceIndex,
                            CZipActionCallback* pCallback)
{
    // A disk file is closed again on every path by its destructor.
    CZipFile file;
    CZipAbstractFile* pSource = info.m_pFile;
    if (pSource == nullptr) {
        CString szPath = info.m_szFilePath;
        CZipPathComponent::RemoveSeparators(szPath);
        if (!file.Open(szPath, CFile::modeRead | CFile::shareDenyWrite, false) &&
            !file.Open(szPath, CFile::modeRead | CFile::shareDenyNone, false)) {
            EndCallback(pCallback);
            return false;
        }
        pSource = &file;
    }
    // A new entry takes the size the caller's folder walk saw (a file that changed since is read to
    // its end all the same, and its total follows the bytes read); a replacing one must know the
    // size it fills.
    DWORD uSize = info.m_pFile == nullptr && info.m_bStatusKnown && iReplaceIndex < 0 ? (DWORD)info.m_uFileSize
                                                                                      : pSource->GetLength();
    bool bBlowfish = IsBlowfishOn();
    DWORD uStoredSize = bBlowfish ? CBlowfish::PaddedLength(uSize) : uSize;
    if (!UpdateReplaceIndex(iReplaceIndex, info.m_szFileNameInZip) ||
        !OpenNewFile(header, iReplaceIndex >= 0 ? ReplaceLevel(iReplaceIndex) : iLevel, nullptr, uStoredSize)) {
        EndCallback(pCallback);
        return false;
    }
    if (pCallback != nullptr)
        pCallback->SetTotal(uSize);
    int iCause;
    DWORD uRead = 0;
    try {
        iCause = CopySource(*pSource, uSize, ReadBufferSize(info.m_nBufSize), iReplaceIndex >= 0, pCallback, uRead);
    } catch (...) {
        CloseNewFile(true);
        EndCallback(pCallback);
        throw;
    }
    // A file that changed its size meanwhile was read to its new end: that is its total.
    if (pCallback != nullptr && iCause == 0 && uRead != uSize)
        pCallback->SetTotal(uRead);
    EndCallback(pCallback);
    if (iCause != 0)
        CZipException::ThrowError(iCause);
    return true;
}

int CZipArchive::CopySource(CZipAbstractFile& source, DWORD uSize, DWORD nBufSize, bool bReplace,
                            CZipActionCallback* pCallback, DWORD& uReadTotal)
{
    std::unique_ptr<CBlowfish> pCipher;
    CZipAutoBuffer& buffer = m_readBuffer;
    buffer.Allocate(nBufSize);
    CZipAutoBuffer output;
    if (IsBlowfishOn()) {
        pCipher.reset(new CBlowfish(m_szBlowfishKey));
        output.Allocate(nBufSize);
    }
    // A replacing entry fills the room made for it exactly: it may not run into the next entry.
    DWORD uLeft = bReplace ? uSize : (DWORD)uMaxSize;
    bool bCancelled = false;
    DWORD uRead;
    DWORD uToRead;
    uReadTotal = 0;
    do {
        source.SetCompressedSoFar((ULONGLONG)m_uComprTotal + m_uBytesInBuffer);
        uToRead = nBufSize < uLeft ? nBufSize : uLeft;
        uRead = uToRead > 0 ? source.Read(buffer, uToRead) : 0;
        if (uRead == 0)
            break;
        uLeft -= uRead;
        uReadTotal += uRead;
        if (pCipher) {
            UINT uEnciphered = pCipher->Encrypt(reinterpret_cast<const BYTE*>(buffer.GetBuffer()), uRead,
                                                reinterpret_cast<BYTE*>(output.GetBuffer()));
            WriteNewFile(output, uEnciphered);
        } else {
            WriteNewFile(buffer, uRead);
        }
        if (pCallback == nullptr || bCancelled || pCallback->RequestCallback((int)uRead))
            continue;
        if (bReplace) {
            // Stopping here would leave the room half filled: the entry is finished first.
            bCancelled = true;
            continue;
        }
        bool bMoreLeft = uRead == uToRead && source.GetPosition() < source.GetLength();
        if (!bMoreLeft) {
            CloseNewFile(false);
            return CZipException::abortedSafely;
        }
        if (IsSingleFile()) {
            CloseNewFile(true);
            return CZipException::abortedSafely;
        }
        return CZipException::abortedAction;
    } while (uRead == uToRead);
    CloseNewFile(false);
    return bCancelled ? CZipException::abortedSafely : 0;
}
