// CZipArchive: the folder form of a backup (a volume set of plain, optionally enciphered copies)
// and volume planning: copying files and pieces of files, extracting and testing the copies.
#include "zip/ZipArchive.h"

#include "zip/Blowfish.h"
#include "zip/DeviceName.h"
#include "zip/ZipException.h"
#include "zip/ZipFile.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipPlatform.h"

#include <memory>
#include <string.h>

namespace {

// The folder with one separator behind it; empty stays empty.
CString FolderPrefix(CString szFolder)
{
    CZipPathComponent::RemoveSeparators(szFolder);
    if (!szFolder.IsEmpty())
        szFolder += '\\';
    return szFolder;
}

bool HasBlowfishSuffix(const CString& szName)
{
    return szName.GetLength() >= 4 && szName.Right(4).CompareNoCase(kBlowfishSuffix) == 0;
}

// Opens a source for reading: denying writers first, sharing when another program has it open.
bool OpenSource(CZipFile& file, LPCSTR lpszPath)
{
    return file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, false) ||
           file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone, false);
}

}  // namespace

bool CZipArchive::AddPartialFile(CZipAbstractFile& file, LPCSTR lpszFileNameInZip, CString& szStatus, int iComprLevel,
                                 int, DWORD nBufSize)
{
    CZipAddNewFileInfo info(&file, lpszFileNameInZip);
    info.m_szStatus = "PARTIAL";
    info.m_iComprLevel = iComprLevel;
    info.m_nBufSize = nBufSize;
    bool bResult = AddNewFilePartial(info);
    szStatus = info.m_szStatus;
    return bResult;
}

bool CZipArchive::AddNewFilePartial(CZipAddNewFileInfo& info)
{
    if (IsClosed() || m_iFileOpened != fileNothing)
        return false;
    CString szPath = info.m_szFilePath;
    CZipPathComponent::RemoveSeparators(szPath);
    if (szPath.IsEmpty() && info.m_pFile == nullptr)
        return false;
    CString szName = info.m_szFileNameInZip;
    if (szName.IsEmpty() && info.m_pFile == nullptr)
        szName = info.m_bFullPath ? CZipPathComponent(szPath).GetNoDrive() : TrimRootPath(szPath);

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
    }
    info.m_tModTime = tTime;
    if (info.m_pFile != nullptr)
        uFileSize = info.m_pFile->GetLength();
    // No ZIP64 and 32-bit sizes in the catalog: a larger file would be recorded wrongly.
    if (uFileSize > uMaxSize)
        CZipException::ThrowError(CZipException::fileTooLarge, szPath);

    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbAdd, szName, szPath);
    ULONGLONG uSize = m_bBlowfish ? CBlowfish::PaddedLength((DWORD)uFileSize) : uFileSize;
    bool bPartial = info.m_szStatus == "PARTIAL";
    info.m_szStatus.Empty();
    info.m_uCrc32 = 0;
    info.m_uCopySize = 0;
    CString szTarget;
    bool bEncipher = false;
    try {
        m_storage.ReserveInVolume(uSize, szPath);
    } catch (...) {
        EndCallback(pCallback);
        throw;
    }
    if (pCallback != nullptr)
        pCallback->SetTotal(uSize);
    if (m_iVolumeBoundaryMode == 1) {
        bool bBlowfishCopy = m_bBlowfish && !m_szBlowfishKey.IsEmpty() && !m_szBlowfishFolder.IsEmpty();
        if (!bBlowfishCopy && !bPartial) {
            // Only planned: the backup writer copies the file itself.
            bool bGoOn = pCallback == nullptr || pCallback->RequestCallback((int)uSize);
            EndCallback(pCallback);
            if (!bGoOn)
                CZipException::ThrowError(CZipException::abortedSafely, szPath);
            return true;
        }
        szTarget = FolderPrefix(bBlowfishCopy ? m_szBlowfishFolder : m_szTempPath) + szName;
        if (bBlowfishCopy)
            szTarget += kBlowfishSuffix;
        bEncipher = bBlowfishCopy;
        info.m_szStatus = szTarget;
    } else {
        if (szName.IsEmpty()) {
            EndCallback(pCallback);
            return false;
        }
        bEncipher = IsBlowfishOn();
        szTarget = FolderPrefix(m_szDestinationPath) + szName + (bEncipher ? kBlowfishSuffix : "");
    }

    // The folder of the last copy was made already: a set of many small files saves asking again.
    CString szFolder = CZipPathComponent(szTarget).GetFilePath();
    if (!szFolder.IsEmpty() && szFolder.CompareNoCase(m_szLastCopyFolder) != 0) {
        ZipPlatform::ForceDirectory(szFolder);
        m_szLastCopyFolder = szFolder;
    }
    CZipFile file;
    CZipAbstractFile* pSource = info.m_pFile;
    if (pSource == nullptr) {
        if (!OpenSource(file, szPath)) {
            EndCallback(pCallback);
            return false;
        }
        pSource = &file;
    }
    CZipFile target;
    if (!target.CreateReplacing(szTarget, m_bTargetsNew, &m_targetFolder)) {
        pSource->Close();
        EndCallback(pCallback);
        return false;
    }
    int iCause;
    try {
        iCause = CopyToFile(*pSource, target, bEncipher, pCallback, info.m_uCrc32, info.m_uCopySize);
    } catch (...) {
        target.Close();
        pSource->Close();
        EndCallback(pCallback);
        throw;
    }
    if (iCause == 0)
        target.SetModTime(tTime);
    target.Close();
    pSource->Close();
    EndCallback(pCallback);
    if (iCause != 0)
        CZipException::ThrowError(iCause, szPath);
    ZipPlatform::SetNewFileAttr(szTarget, uAttr);
    return true;
}

int CZipArchive::CopyToFile(CZipAbstractFile& source, CZipFile& target, bool bEncipher, CZipActionCallback* pCallback,
                            DWORD& uCrc32, DWORD& uWritten)
{
    // The read buffer is kept from file to file: a set of many small files would otherwise
    // allocate it once per file.
    CZipAutoBuffer& buffer = m_readBuffer;
    buffer.Allocate(m_iBufferSize);
    CZipAutoBuffer output;
    std::unique_ptr<CBlowfish> pCipher;
    if (bEncipher) {
        output.Allocate(m_iBufferSize);
        pCipher.reset(new CBlowfish(m_szBlowfishKey));
    }
    uCrc32 = 0;
    uWritten = 0;
    int iCause = 0;
    DWORD uRead;
    DWORD uUsed = 0;
    do {
        // A piece ends early only at the end of the source: the zero fill goes at the end alone.
        uRead = source.Read(buffer, m_iBufferSize);
        if (uRead == 0)
            break;
        uUsed = uRead > uUsed ? uRead : uUsed;
        const char* pData = buffer;
        DWORD uOut = uRead;
        if (pCipher) {
            uOut = pCipher->Encrypt(reinterpret_cast<const BYTE*>(pData), uRead, reinterpret_cast<BYTE*>(output.GetBuffer()));
            pData = output;
        }
        target.Write(pData, uOut);
        uCrc32 = crc32(uCrc32, reinterpret_cast<const Bytef*>(pData), uOut);
        uWritten += uOut;
        if (pCallback != nullptr && !pCallback->RequestCallback((int)uRead)) {
            bool bMoreLeft = uRead == m_iBufferSize && source.GetPosition() < source.GetLength();
            iCause = bMoreLeft ? CZipException::abortedAction : CZipException::abortedSafely;
            break;
        }
    } while (uRead == m_iBufferSize);
    // What the file left in the buffer goes; the rest of it holds nothing of it.
    memset(buffer, 0, uUsed);
    return iCause;
}

bool CZipArchive::ExtractFolderFile(WORD, LPCSTR lpszPath, bool, LPCSTR lpszNewName, DWORD nBufSize,
                                    LPCSTR lpszSource, DWORD uOwnSize, const CZipFileHeader* pExpected,
                                    bool bCheckCrc)
{
    ForgetLastTarget();
    if (nBufSize == 0 || lpszPath == nullptr || lpszSource == nullptr)
        return false;
    CString szSource = lpszSource;
    CString szName = CZipPathComponent(lpszNewName != nullptr && *lpszNewName != '\0' ? CString(lpszNewName) : szSource)
                         .GetFileName();
    if (IsDeviceName(szName))
        return false;
    CString szTarget = FolderPrefix(lpszPath) + szName;
    // Only .bf0 copies are enciphered: a plain file is never run through the cipher.
    bool bDecipher = IsBlowfishOn() && HasBlowfishSuffix(CZipPathComponent(szSource).GetFileName());
    if (IsBlowfishOn() && HasBlowfishSuffix(szTarget))
        szTarget = szTarget.Left(szTarget.GetLength() - 4);

    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbExtract, szSource, szTarget);
    // The copy keeps the source's write time and attributes: the restored file gets them.
    DWORD uAttr = 0;
    ULONGLONG uSourceSize = 0;
    time_t tTime = 0;
    bool bKnown = ZipPlatform::GetFileStatus(szSource, uAttr, uSourceSize, tTime);
    if (pCallback != nullptr)
        pCallback->SetTotal(bKnown ? uSourceSize : (ULONGLONG)-1);
    CZipFile source;
    if (!OpenSource(source, szSource)) {
        EndCallback(pCallback);
        return false;
    }
    CZipFile target;
    if (!OpenTarget(target, szTarget)) {
        EndCallback(pCallback);
        return false;
    }
    // The zero fill of an enciphered file goes by its own size, never by its last bytes: a file
    // may well end in zero bytes itself.
    DWORD uToWrite = bDecipher && uOwnSize > 0 && uOwnSize < source.GetLength() ? uOwnSize : source.GetLength();
    // A copy cut short or changed since it was written is no good copy: nothing of it is kept.
    if (pExpected != nullptr) {
        ULONGLONG uLength = source.GetLength();
        ULONGLONG uSize = pExpected->m_uUncomprSize;
        if (uLength != uSize && !(bDecipher && uLength == CBlowfish::PaddedLength((DWORD)uSize))) {
            target.Close();
            source.Close();
            EndCallback(pCallback);
            CZipException::ThrowError(CZipException::badCrc, szSource);
        }
    }
    int iCause = 0;
    DWORD uCrc32 = 0;
    try {
        iCause = CopyDeciphered(
            [&source, &uCrc32](void* pBuf, DWORD uSize) {
                DWORD uRead = source.Read(pBuf, uSize);
                uCrc32 = crc32(uCrc32, static_cast<const Bytef*>(pBuf), uRead);
                return uRead;
            },
            [&source] { return source.GetPosition() < source.GetLength(); }, target, nBufSize, bDecipher, uToWrite,
            pCallback);
    } catch (...) {
        EndCallback(pCallback);
        throw;
    }
    if (iCause == 0 && pExpected != nullptr && bCheckCrc && uCrc32 != pExpected->m_uCrc32)
        iCause = CZipException::badCrc;
    bool bTimeSet = !bKnown || iCause != 0 || target.SetModTime(tTime);
    target.Close();
    source.Close();
    EndCallback(pCallback);
    if (iCause != 0)
        CZipException::ThrowError(iCause, szTarget);
    return bTimeSet && (!bKnown || ZipPlatform::SetNewFileAttr(szTarget, uAttr));
}

bool CZipArchive::TestFolderFile(WORD, const CZipFileHeader& header, LPCSTR lpszFolder, DWORD uBufSize,
                                 bool bCheckCrc)
{
    if (uBufSize == 0)
        return false;
    CString szPath = FolderPrefix(lpszFolder != nullptr ? CString(lpszFolder) : CString()) + header.GetFileName();
    if (m_bBlowfish)
        szPath += kBlowfishSuffix;
    if (ZipPlatform::FileExists(szPath) != 1) {
        // The volume wanted is counted from 0 here, as the header stores it.
        CZipSpanCallback* pSpan = m_storage.GetSpanCallback();
        if (pSpan == nullptr)
            CZipException::ThrowError(CZipException::noCallback, szPath);
        pSpan->m_szExternalFile = szPath;
        pSpan->m_uDiskNeeded = header.m_uDiskStart;
        if (!pSpan->Callback(-6))
            CZipException::ThrowError(CZipException::aborted, szPath);
    }
    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbTest, szPath, "");
    if (pCallback != nullptr)
        pCallback->SetTotal(header.m_uUncomprSize);
    CZipFile file;
    if (!OpenSource(file, szPath)) {
        EndCallback(pCallback);
        return false;
    }
    CZipAutoBuffer buffer(uBufSize);
    DWORD uCrc32 = 0;
    ULONGLONG uLength = 0;
    int iCause = 0;
    try {
        DWORD uRead;
        do {
            uRead = file.Read(buffer, uBufSize);
            uCrc32 = crc32(uCrc32, reinterpret_cast<const Bytef*>(buffer.GetBuffer()), uRead);
            uLength += uRead;
            if (uRead > 0 && pCallback != nullptr && !pCallback->RequestCallback((int)uRead)) {
                bool bMoreLeft = uRead == uBufSize && file.GetPosition() < file.GetLength();
                iCause = bMoreLeft ? CZipException::abortedAction : CZipException::abortedSafely;
                break;
            }
        } while (uRead == uBufSize);
    } catch (...) {
        EndCallback(pCallback);
        throw;
    }
    EndCallback(pCallback);
    if (iCause != 0)
        CZipException::ThrowError(iCause, szPath);
    // A .bf0 copy holds the zero fill too: the header may give the file's own size.
    ULONGLONG uExpected = header.m_uUncomprSize;
    bool bLengthOk = uLength == uExpected || (m_bBlowfish && uLength == CBlowfish::PaddedLength(header.m_uUncomprSize));
    if (!bLengthOk || (bCheckCrc && uCrc32 != header.m_uCrc32))
        CZipException::ThrowError(CZipException::badCrc, szPath);
    return true;
}
