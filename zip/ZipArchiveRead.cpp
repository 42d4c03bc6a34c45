// CZipArchive: reading entries: open, read, close; extracting to disk; testing.
#include "zip/ZipArchive.h"

#include "zip/Blowfish.h"
#include "zip/ZipException.h"
#include "zip/ZipFile.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipPlatform.h"
#include "zip/ZipTargetObserver.h"

#include <memory>
#include <string.h>

namespace {

// Calls End on the functor of an action however the action ends.
class CallbackEnd
{
public:
    explicit CallbackEnd(CZipActionCallback* pCallback) : m_pCallback(pCallback) {}
    ~CallbackEnd()
    {
        if (m_pCallback != nullptr)
            m_pCallback->End();
    }
    // A copy would call End a second time for the same action.
    CallbackEnd(const CallbackEnd&) = delete;
    CallbackEnd& operator=(const CallbackEnd&) = delete;

private:
    CZipActionCallback* m_pCallback;
};

// The cause of a cancel: 105 when data was left, 106 when the cancel came after the last chunk.
int CancelCause(bool bMoreLeft)
{
    return bMoreLeft ? CZipException::abortedAction : CZipException::abortedSafely;
}

// Judges by the extension of the name stored in the archive. The literal has to stay the same as
// s_blowfishExt in ZipArchiveNames.cpp, which is used to find such entries and to name their
// targets.
bool IsBlowfishName(const CString& szName)
{
    CZipPathComponent zpc(szName);
    return zpc.GetFileExt() == "bf0";
}

}  // namespace

// Returns false when the archive is in no state to open the entry, and throws when the entry
// itself cannot be read. After a throw the entry is closed again and the work buffer released.
// Success leaves m_stream, the two remaining counts and the CRC ready for ReadFile.
bool CZipArchive::OpenFile(WORD uIndex)
{
    if (IsClosed() || !m_centralDir.IsValidIndex(uIndex) || m_storage.IsNewSpan() || m_iFileOpened != fileNothing)
        return false;
    m_pBuffer.Allocate(m_iBufferSize);
    try {
        m_centralDir.OpenFile(uIndex);
        CZipFileHeader* pHeader = CurrentFile();
        // The entry's own flag says whether it is encrypted: an archive with a password may hold
        // plain entries too.
        if (pHeader->IsEncrypted()) {
            if (m_pszPassword.GetSize() == 0)
                ThrowError(CZipException::badPassword);
            // Encrypted data starts with a header of its own that counts towards the compressed
            // size, so a smaller size cannot be genuine.
            if (pHeader->m_uComprSize < CZipCryptograph::headerSize)
                ThrowError(CZipException::badZipFile);
            char header[CZipCryptograph::headerSize];
            m_storage.Read(header, CZipCryptograph::headerSize, false);
            // With a data descriptor the CRC is not known when the encryption header is written,
            // so the high byte of the time serves as the check instead. Otherwise it is the top
            // byte of the CRC: 0x12345678 gives 0x12.
            BYTE uCheck = pHeader->IsDataDescriptor() ? (BYTE)(pHeader->m_uModTime >> 8) : (BYTE)(pHeader->m_uCrc32 >> 24);
            m_cryptograph.InitKeys(m_pszPassword);
            // Only one byte is compared, so a wrong password can pass by chance and show up later
            // as damaged data. IsWrongPasswordFault deals with that case.
            if (!m_cryptograph.CheckHeader(header, uCheck))
                ThrowError(CZipException::badPassword);
        }
        // Writing may have left a deflate stream in m_stream for the next new entry. It must be
        // ended before the memset, which would wipe out the pointer to its state.
        ReleaseKeptStream();
        // Zeroing also sets avail_in to 0, which makes the first ReadFile fetch data.
        memset(&m_stream, 0, sizeof(m_stream));
        if (pHeader->m_uMethod == Z_DEFLATED) {
            m_stream.zalloc = CZipZlibMemory::Alloc;
            m_stream.zfree = CZipZlibMemory::Free;
            m_stream.opaque = &m_zlibMemory;
            // Negative window bits select raw deflate data, since zip entries carry no zlib header
            // or trailer.
            int iErr = inflateInit2(&m_stream, -MAX_WBITS);
            if (iErr != Z_OK)
                ThrowError(CZipException::ZlibErrToZip(iErr));
        } else if (pHeader->m_uMethod != 0) {
            ThrowError(CZipException::badZipFile);
        }
        m_uComprLeft = pHeader->GetDataSize();
        m_uUncomprLeft = pHeader->m_uUncomprSize;
    } catch (...) {
        m_centralDir.CloseFile(true);
        m_pBuffer.Release();
        m_zlibMemory.FreeAll();
        throw;
    }
    m_uCrc32 = 0;
    // Set last, so that CloseFile does nothing for an entry whose opening failed.
    m_iFileOpened = fileExtract;
    return true;
}

// Fills pBuf as far as the entry's data reaches and returns the number of bytes put there. A count
// below iSize means the end of the entry, which the callers' loops rely on. Input left over in
// m_pBuffer stays in m_stream for the next call.
DWORD CZipArchive::ReadFile(void* pBuf, DWORD iSize)
{
    if (m_iFileOpened != fileExtract || pBuf == nullptr || iSize == 0)
        return 0;
    CZipFileHeader* pHeader = CurrentFile();
    m_stream.next_out = static_cast<Bytef*>(pBuf);
    // Output is capped at what the header still promises: with 1000 bytes left and 4096 asked for,
    // 1000 are returned, and the next call returns 0.
    m_stream.avail_out = iSize < m_uUncomprLeft ? iSize : m_uUncomprLeft;
    DWORD iRead = 0;
    while (m_stream.avail_out > 0) {
        if (m_stream.avail_in == 0 && m_uComprLeft > 0) {
            DWORD uToRead = m_uComprLeft < m_iBufferSize ? m_uComprLeft : m_iBufferSize;
            m_storage.Read(m_pBuffer, uToRead, false);
            // Decryption happens once per fetched chunk and in file order, because the cipher's
            // keys move on with the data.
            if (pHeader->IsEncrypted())
                m_cryptograph.Decode(m_pBuffer, uToRead);
            m_uComprLeft -= uToRead;
            m_stream.next_in = reinterpret_cast<Bytef*>(m_pBuffer.GetBuffer());
            m_stream.avail_in = uToRead;
        }
        Bytef* pOut = m_stream.next_out;
        DWORD uDone = 0;
        int iErr = Z_OK;
        if (pHeader->m_uMethod == Z_DEFLATED) {
            uLong uTotalBefore = m_stream.total_out;
            iErr = inflate(&m_stream, Z_SYNC_FLUSH);
            uDone = (DWORD)(m_stream.total_out - uTotalBefore);
        } else {
            // Stored data has run out while output is still wanted; the check after the loop turns
            // that into an exception.
            if (m_stream.avail_in == 0)
                break;
            uDone = m_stream.avail_out < m_stream.avail_in ? m_stream.avail_out : m_stream.avail_in;
            memcpy(m_stream.next_out, m_stream.next_in, uDone);
            m_stream.next_out += uDone;
            m_stream.avail_out -= uDone;
            m_stream.next_in += uDone;
            m_stream.avail_in -= uDone;
        }
        // The CRC covers the uncompressed bytes. pOut was saved beforehand because next_out has
        // moved on by now.
        m_uCrc32 = crc32(m_uCrc32, pOut, uDone);
        m_uUncomprLeft -= uDone;
        iRead += uDone;
        if (iErr == Z_STREAM_END)
            break;
        // When the input is used up and inflate can make no progress, it returns Z_BUF_ERROR;
        // throwing here keeps the loop from spinning.
        if (iErr != Z_OK)
            ThrowError(CZipException::ZlibErrToZip(iErr));
    }
    // Data that ends before the size the header gives cannot have the entry's CRC.
    if (m_stream.avail_out > 0 && m_uUncomprLeft > 0)
        ThrowError(CZipException::badCrc);
    return iRead;
}

// Ends the entry that OpenFile opened. When it throws, for instance on a CRC mismatch, the entry
// still counts as open and the caller must call again with bAfterException set, as ExtractFile and
// TestFile do in their catch blocks.
int CZipArchive::CloseFile(LPCSTR lpszFilePath, bool bAfterException)
{
    // Makes a second call harmless: a catch block may run after the entry was closed normally.
    if (m_iFileOpened != fileExtract)
        return closeNotOpen;
    CZipFileHeader* pHeader = CurrentFile();
    bool bAllRead = m_uComprLeft == 0 && m_uUncomprLeft == 0;
    int iRet = closeOk;
    if (!bAfterException) {
        // The running CRC means something only once all the data went through it, so a partly read
        // entry is reported by its return code and not as a bad CRC.
        if (m_uUncomprLeft > 0)
            iRet = closeNotAllRead;
        else if (m_uCrc32 != pHeader->m_uCrc32)
            ThrowError(CZipException::badCrc);
        if (pHeader->m_uMethod == Z_DEFLATED)
            inflateEnd(&m_stream);
        if (lpszFilePath != nullptr) {
            if (!ZipPlatform::SetFileModTime(lpszFilePath, pHeader->GetExactTime()))
                iRet = closeAttributesNotSet;
            if (!ZipPlatform::SetFileAttr(lpszFilePath, pHeader->GetHostAttributes()))
                iRet = closeAttributesNotSet;
        }
    }
    // The data descriptor follows the data: it can be checked only when all of it was read.
    m_centralDir.CloseFile(bAfterException || !bAllRead);
    // Comes after the directory's own close: if that throws, the entry is still open for the
    // caller's second call.
    m_iFileOpened = fileNothing;
    // The work buffer stays for the next entry (the archive's close frees it): a restore of many
    // small files would otherwise allocate and free it once per file.
    m_zlibMemory.FreeAll();
    return iRet;
}

// The path is taken before the file is closed, and the file is closed before its time and
// attributes are set by path.
int CZipArchive::CloseFile(CZipFile& file)
{
    CString szPath = file.GetFilePath();
    file.Close();
    return CloseFile(szPath, false);
}

// Works out the target, opens the entry, then the target, copies, and closes both. False means
// that the extraction was refused or not wholly successful; damaged data and a cancel arrive as
// exceptions.
bool CZipArchive::ExtractFile(WORD uIndex, LPCSTR lpszPath, bool bFullPath, LPCSTR lpszNewName, DWORD nBufSize,
                              DWORD uOwnSize)
{
    ForgetLastTarget();
    CZipFileHeader header;
    if (nBufSize == 0 || !GetFileInfo(header, uIndex))
        return false;
    CString szFileNameInZip = header.GetFileName();
    CString szFile = PredictExtractedFileName(szFileNameInZip, lpszPath, bFullPath, lpszNewName);
    // An empty name is how PredictExtractedFileName refuses a name, such as one with a drive or a
    // device in it.
    if (szFile.IsEmpty())
        return false;
    // Only .bf0 entries are enciphered: the catalog files beside them are plain.
    bool bBlowfish = IsBlowfishOn() && IsBlowfishName(szFileNameInZip);

    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbExtract, szFileNameInZip, szFile);
    CallbackEnd end(pCallback);
    if (header.IsDirectory()) {
        if (pCallback != nullptr)
            pCallback->SetTotal(0);
        if (!ZipPlatform::ForceDirectory(szFile))
            return false;
        ZipPlatform::SetFileAttr(szFile, header.GetHostAttributes());
        return true;
    }
    if (pCallback != nullptr)
        pCallback->SetTotal(header.m_uUncomprSize);
    if (!OpenFile(uIndex))
        return false;

    CZipFile target;
    try {
        // The entry is open already, so it has to be closed before returning, or no other entry
        // could be opened.
        if (!OpenTarget(target, szFile)) {
            CloseFile(nullptr, true);
            return false;
        }
        // The zero fill of an enciphered file goes when its own size is known.
        DWORD uToWrite = bBlowfish && uOwnSize > 0 && uOwnSize < header.m_uUncomprSize ? uOwnSize : header.m_uUncomprSize;
        // With 16 bytes in the entry and an own size of 13, uToWrite is 13. All 16 are still read,
        // because the CRC covers them.
        int iCause = CopyDeciphered([this](void* pBuf, DWORD uSize) { return ReadFile(pBuf, uSize); },
                                    [this] { return m_uUncomprLeft > 0; }, target, nBufSize, bBlowfish, uToWrite,
                                    pCallback);
        // The time goes on through the handle that wrote the file: opening it again costs more
        // than writing a small file.
        bool bTimeSet = target.SetModTime(header.GetExactTime());
        target.Close();
        // CloseFile stands first in the condition so that it runs whatever the other results are.
        // It also compares the CRC and throws on a mismatch.
        bool bSuccess = CloseFile(nullptr, false) == closeOk && bTimeSet &&
                        ZipPlatform::SetNewFileAttr(szFile, header.GetHostAttributes());
        // abortedSafely says that the file is complete, which no longer holds when closing it or
        // setting its time or attributes failed.
        if (!bSuccess && iCause == CZipException::abortedSafely)
            iCause = CZipException::abortedAction;
        // A cancel is thrown even when the whole file was written. The catch block below then
        // finds the entry closed already.
        if (iCause != 0)
            CZipException::ThrowError(iCause, szFile);
        return bSuccess;
    } catch (...) {
        // The entry is given up, so that the archive stays usable for the next one.
        CloseFile(nullptr, true);
        throw;
    }
}

// Opens the target in one of three ways: appending to a target begun earlier, replacing an older
// file, or creating only a new one. On failure m_bTargetInTheWay tells a name already taken from
// other causes.
bool CZipArchive::OpenTarget(CZipFile& target, const CString& szFile)
{
    ForgetLastTarget();
    CString szFolder = CZipPathComponent(szFile).GetFilePath();
    CString szUpper = szFile;
    // Windows file names ignore case, so "a.txt" and "A.TXT" must give the same key.
    szUpper.MakeUpper();
    std::string szKey((LPCSTR)szUpper);
    bool bBegun = m_appendTargets.count(szKey) != 0;
    if (m_bAppendOnExtract && bBegun && ZipPlatform::FileExists(szFile) == 1) {
        if (!target.Open(szFile, CFile::modeWrite | CFile::shareDenyWrite, false))
            return false;
        target.SeekToEnd();
        return true;
    }
    // The first piece onto a target starts it afresh: an older file of the name is no part of
    // it. The target is created first and its folder made only when that fails: a restore of
    // many small files asks the file system once per file, and each folder is made once.
    auto create = [&]() {
        DWORD dwError = 0;
        if (!m_bExtractNewOnly)
            return target.CreateReplacing(szFile, m_bTargetsNew, &m_targetFolder);
        // Each TargetCreating is answered by either TargetCreated or TargetNotCreated.
        if (m_pTargetObserver != nullptr)
            m_pTargetObserver->TargetCreating(szFile);
        if (target.CreateNew(szFile, dwError, &m_targetFolder)) {
            if (m_pTargetObserver != nullptr)
                m_pTargetObserver->TargetCreated(szFile, target.GetHandle());
            return true;
        }
        if (m_pTargetObserver != nullptr)
            m_pTargetObserver->TargetNotCreated();
        // Windows may also answer with "access denied" when the name is taken, for example by a
        // folder, so existence is checked then. The error code is set again afterwards because the
        // calls in between may have changed it.
        m_bTargetInTheWay = dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS ||
                            (dwError == ERROR_ACCESS_DENIED && ZipPlatform::FileExists(szFile) != 0);
        ::SetLastError(dwError);
        return false;
    };
    bool bCreated = create();
    // A second attempt makes sense only when the folder may have been missing; a name that is
    // taken would fail again.
    if (!bCreated && !m_bTargetInTheWay && !szFolder.IsEmpty() && ZipPlatform::ForceDirectory(szFolder))
        bCreated = create();
    if (!bCreated)
        return false;
    m_bTargetCreated = true;
    // Noted only after a successful creation, so that a failed first piece does not make the next
    // one append to a foreign file.
    if (m_bAppendOnExtract && !bBegun)
        m_appendTargets.insert(szKey);
    return true;
}

// Copies until read returns less than a full chunk. The result is 0, or the cause of a cancel,
// which the caller throws after it has closed the target and the entry.
int CZipArchive::CopyDeciphered(const std::function<DWORD(void*, DWORD)>& read, const std::function<bool()>& moreLeft,
                                CZipFile& target, DWORD nBufSize, bool bBlowfish, DWORD uToWrite,
                                CZipActionCallback* pCallback)
{
    // Enciphered data is deciphered in whole blocks: the chunks must be multiples of 8.
    if (bBlowfish)
        nBufSize = nBufSize < 8 ? 8 : nBufSize & ~7u;
    // The chunk buffer is kept from file to file, like the work buffer.
    CZipAutoBuffer& buffer = m_extractBuffer;
    // For an enciphered entry nBufSize is a multiple of 8 by now: 5 became 8, and 1001 became
    // 1000.
    buffer.Allocate(nBufSize);
    CZipAutoBuffer output;
    std::unique_ptr<CBlowfish> pCipher;
    if (bBlowfish) {
        output.Allocate(m_iBufferSize > nBufSize ? m_iBufferSize : nBufSize);
        pCipher.reset(new CBlowfish(m_szBlowfishKey));
    }
    // What the entry left in the buffers goes with it; the rest of them holds nothing of it.
    DWORD uUsed = 0;
    // m_extractBuffer outlives this call, so the file's contents are cleared from it on the normal
    // way out and on an exception.
    auto wipe = [&buffer, &output, &uUsed] {
        memset(buffer, 0, uUsed);
        if (output.IsAllocated())
            memset(output, 0, output.GetSize());
    };
    int iCause = 0;
    try {
        DWORD uRead;
        do {
            // A read that fails part-way may have filled the whole buffer.
            DWORD uBefore = uUsed;
            uUsed = nBufSize;
            uRead = read(buffer, nBufSize);
            // Keeps the largest extent filled so far: after chunks of 4096 and 100 bytes it is
            // still 4096, since the tail of the first chunk remains in the buffer.
            uUsed = uRead > uBefore ? uRead : uBefore;
            // Reached when the size is an exact multiple of the chunk: 8192 bytes in chunks of
            // 4096 take two full reads and a third that returns 0.
            if (uRead == 0)
                break;
            const char* pData = buffer;
            if (pCipher) {
                pCipher->Decrypt(reinterpret_cast<const BYTE*>(pData), uRead,
                                 reinterpret_cast<BYTE*>(output.GetBuffer()));
                pData = output;
            }
            // Once uToWrite is down to 0, the remaining chunks are read but nothing more of them
            // is written.
            DWORD uWrite = uRead < uToWrite ? uRead : uToWrite;
            if (m_pTargetObserver != nullptr)
                m_pTargetObserver->TargetWriting(pData, uWrite);
            target.Write(pData, uWrite);
            if (m_pTargetObserver != nullptr)
                m_pTargetObserver->TargetWritten();
            uToWrite -= uWrite;
            // Progress counts the bytes read, not those written, to match the total set from the
            // uncompressed size.
            if (pCallback != nullptr && !pCallback->RequestCallback((int)uRead)) {
                // A short chunk was the last one. After a full chunk only moreLeft can tell: an
                // entry of exactly 4096 bytes read in one chunk of 4096 has nothing left, so the
                // cause is abortedSafely.
                iCause = CancelCause(uRead == nBufSize && moreLeft());
                break;
            }
        } while (uRead == nBufSize);
    } catch (...) {
        wipe();
        throw;
    }
    wipe();
    return iCause;
}

// Reads the entry through without keeping the data. Damage arrives as an exception; false means
// that the test could not start or the data was not read to its end.
bool CZipArchive::TestFile(WORD uIndex, DWORD uBufSize)
{
    if (m_storage.IsNewSpan() || uBufSize == 0 || IsClosed() || !m_centralDir.IsValidIndex(uIndex))
        return false;
    CZipFileHeader* pHeader = m_centralDir.GetAt(uIndex);
    CZipActionCallback* pCallback = StartCallback(CZipActionCallback::cbTest, pHeader->GetFileName(), "");
    CallbackEnd end(pCallback);
    if (pHeader->IsDirectory()) {
        if (pCallback != nullptr)
            pCallback->SetTotal(0);
        bool bEmpty = pHeader->m_uComprSize == 0 && pHeader->m_uUncomprSize == 0;
        // An encrypted folder entry may still hold the encryption header, and nothing beyond it.
        bool bEncryptedEmpty = pHeader->IsEncrypted() && pHeader->m_uComprSize == CZipCryptograph::headerSize &&
                               pHeader->m_uUncomprSize == 0;
        if (!bEmpty && !bEncryptedEmpty)
            ThrowError(CZipException::dirWithSize);
        return true;
    }
    if (pCallback != nullptr)
        pCallback->SetTotal(pHeader->m_uUncomprSize);
    if (!OpenFile(uIndex))
        return false;
    try {
        CZipAutoBuffer buffer(uBufSize);
        int iCause = 0;
        DWORD uRead;
        do {
            uRead = ReadFile(buffer, uBufSize);
            if (uRead > 0 && pCallback != nullptr && !pCallback->RequestCallback((int)uRead)) {
                iCause = CancelCause(uRead == uBufSize && m_uUncomprLeft > 0);
                break;
            }
        } while (uRead == uBufSize);
        // This call compares the CRC; a mismatch throws and goes through the catch block.
        bool bSuccess = CloseFile(nullptr, false) != closeNotAllRead;
        if (!bSuccess && iCause == CZipException::abortedSafely)
            iCause = CZipException::abortedAction;
        if (iCause != 0)
            ThrowError(iCause);
        return bSuccess;
    } catch (...) {
        CloseFile(nullptr, true);
        throw;
    }
}

// Tries the password on up to uMaxEntries encrypted entries, using only the header check in
// OpenFile. Since a wrong password can pass one entry by chance, several make the answer firmer.
// False may also mean that nothing could be checked.
bool CZipArchive::IsPasswordRefused(WORD uMaxEntries)
{
    if (IsClosed() || m_storage.IsNewSpan() || m_iFileOpened != fileNothing || m_pszPassword.GetSize() == 0)
        return false;
    WORD uChecked = 0;
    for (WORD i = 0; i < GetCount() && uChecked < uMaxEntries; ++i) {
        if (!m_centralDir.GetAt(i)->IsEncrypted())
            continue;
        ++uChecked;
        try {
            // Closed as after an exception, because no data was read that could be verified.
            if (OpenFile(i))
                CloseFile(nullptr, true);
        } catch (CException* e) {
            CZipException* pZip = dynamic_cast<CZipException*>(e);
            // The cause is read before Delete frees the exception. Other faults say nothing about
            // the password, so the loop goes on to the next entry.
            const bool bRefused = pZip != nullptr && pZip->m_iCause == CZipException::badPassword;
            e->Delete();
            if (bRefused)
                return true;
        }
    }
    return false;
}

bool CZipArchive::IsWrongPasswordFault(int iCause)
{
    if (iCause == CZipException::badPassword)
        return true;
    const bool bDataFault = iCause == CZipException::dataError || iCause == CZipException::badCrc ||
                            iCause == CZipException::streamError || iCause == CZipException::bufError;
    // A wrong password that passed the header check yields garbage, which shows as one of these
    // faults. The failed entry must be closed before this is called, since IsPasswordRefused
    // returns false while an entry is open.
    return bDataFault && IsPasswordRefused();
}
