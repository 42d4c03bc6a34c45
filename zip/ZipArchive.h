// CZipArchive: the one object through which a backup archive is created, opened, searched, read,
// tested, extracted, added to and rearranged. One entry at a time is open; progress goes to the
// registered functors, disk changes to the storage's disk-change functor. Failures during work
// throw CZipException; operations that cannot start answer false (or -1) and change nothing.
// One thread at a time uses an archive object (the worker that owns it); functors are called on it.
#pragma once

#include "mfc/Map.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"
#include "mfc/WordArray.h"
#include "zip/ZipActionCallback.h"
#include "zip/ZipAddNewFileInfo.h"
#include "zip/ZipAutoBuffer.h"
#include "zip/ZipCentralDir.h"
#include "zip/ZipCryptograph.h"
#include "zip/ZipFileHeader.h"
#include "zip/ZipStorage.h"
#include "zip/ZipTargetFolder.h"
#include "zip/ZipZlibMemory.h"

#include <zlib.h>

#include <functional>
#include <set>
#include <string>

class CZipAbstractFile;
class CZipFile;
class CZipTargetObserver;

class CZipArchive
{
public:
    enum OpenMode { zipOpen = 0, zipOpenReadOnly = 1, zipCreate = 2, zipCreateSpan = 3 };
    enum CloseMode { afNoException = 0, afAfterException = 1, afWriteDir = 2 };
    enum FindFileCase { ffDefault = 0, ffCaseSens = 1, ffNoCaseSens = 2 };
    enum Predict { prFile, prDir, prAuto };
    // Results of CloseFile.
    enum { closeNotOpen = 0, closeOk = 1, closeNotAllRead = -1, closeAttributesNotSet = -2 };

    CZipArchive();
    virtual ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // Opens an existing archive (zipOpen, zipOpenReadOnly) or creates one (zipCreate), or a
    // spanned one (zipCreateSpan): split files of iVolumeSize bytes named name.000, name.001, ...
    // and the last one name.zbm, or with a size of 0 the same file on removable disks labelled
    // "pkback# 001", ... (cause 103 without a disk-change functor). False when one is open
    // already. Throws
    // CFileException for a file that cannot be opened and CZipException (101, 116) for one that
    // is no archive; the object is then closed again.
    bool Open(LPCSTR lpszPathName, int iMode = zipOpen, int iVolumeSize = 0);
    bool Open(CZipAbstractFile& af, int iMode = zipOpen);
    // As Open, remembering the path as the destination path. bFolderForm: the path is the folder
    // of a volume set of plain copies (modes zipCreate and zipCreateSpan): no archive file is
    // made; AddNewFilePartial copies files into it and plans the volumes they fall into.
    bool OpenEx(const CString& szPathName, int iMode, ULONGLONG uVolumeSize, bool bFolderForm = false);
    // bArchive: whether the archive is closed; otherwise whether its file is.
    bool IsClosed(bool bArchive = true) const;
    // Writes the central directory (unless after an exception) and closes. The archive is
    // closed also when that write fails.
    void Close(int iAfterException = afNoException, bool bUpdateTimeStamp = false);
    // Writes the central directory and the buffered bytes to the file. A spanned archive being
    // created is finished by it: no entry can be added any more, and it is open for reading
    // (for reading and writing when it ended as an ordinary archive on its first volume).
    void Flush();

    // Only while closed; values below 1024 become 1024, and all whole 8-byte blocks.
    void SetAdvanced(int iWriteBuffer = 65536, int iGeneralBuffer = 65536, int iSearchBuffer = 32768);
    void GetAdvanced(int* piWriteBuffer, int* piGeneralBuffer, int* piSearchBuffer) const;
    void SetTempPath(LPCSTR lpszPath, bool bForce = true);
    CString GetTempPath() const { return m_szTempPath; }
    // Only while open and with no entry open; NULL empties it.
    void SetRootPath(LPCSTR lpszPath = nullptr);
    CString GetRootPath() const { return m_szRootPath; }
    bool SetSystemCompatibility(int iSystemComp);
    int GetSystemCompatibility() const { return m_iArchiveSystCompatib; }
    void SetCaseSensitivity(bool bCaseSensitive) { m_bCaseSensitive = bCaseSensitive; }
    bool GetCaseSensitivity() const { return m_bCaseSensitive; }

    // For each kind bit in iWhich: registers pCallback, or with NULL removes the registration.
    void SetCallback(CZipActionCallback* pCallback = nullptr, int iWhich = CZipActionCallback::cbAll);
    bool GetCallback(int iWhich, CZipActionCallback*& pCallback) const;
    void SetSpanCallback(CZipSpanCallback* pCallback) { m_storage.SetSpanCallback(pCallback); }
    // Non-zero: the disk-change functor is asked also before every split volume after the first.
    void SetStorageFlag(int iValue) { m_storage.SetCallbackForSplit(iValue); }
    // The drive asked for free space and labels when spanning over disks (NULL: the platform's).
    void SetDrive(CZipDrive* pDrive) { m_storage.SetDrive(pDrive); }

    // 7-bit text only: a byte above 127 empties the password and answers false.
    bool SetPassword(LPCSTR lpszPassword = nullptr);
    CString GetPassword() const;

    WORD GetCount() const;
    // The archive's comment, which its end record carries. It can be set only while the archive
    // is written and its directory is not yet on disk (false otherwise); Close writes it.
    bool SetGlobalComment(LPCSTR lpszComment);
    CString GetGlobalComment() const;
    // A short text the archive's first entry carries in its extra field (empty: none), written
    // with that entry's local header, so that a file cut short before its directory still shows
    // whose it is. Entries copied in from elsewhere lose a mark they carried. When the first
    // entry is deleted, the entry that takes its place at the file's start takes the mark, in its
    // local header before any data moves. Closing the archive forgets the mark.
    void SetHeadMark(LPCSTR lpszMark) { m_szHeadMark = lpszMark; }
    // Gives the head mark carried by the local header at the start of the bytes a new text of the
    // same length; false (nothing changed) when the bytes do not start with a whole local header
    // that carries a mark of that length.
    static bool RemarkHead(char* pBytes, DWORD uLength, LPCSTR lpszMark);
    // The bytes the head mark adds to the archive while it has no entry yet.
    DWORD GetPendingHeadMarkSize() const;
    // The head mark of the file: what the local header at its start carries; empty for a file
    // that starts with no local header or one without a mark.
    static CString ReadHeadMark(LPCSTR lpszPath);
    bool GetFileInfo(CZipFileHeader& fhInfo, WORD uIndex) const;
    int FindFile(LPCSTR lpszFileName, int iCaseSensitive = ffDefault, bool bFileNameOnly = false);
    CString PredictFileNameInZip(LPCSTR lpszFilePath, bool bFullPath, int iWhat = prAuto) const;
    // The disk path an extraction would write. The stored name cannot leave the target folder:
    // ".", ".." and empty components and leading separators are dropped, and a name holding ":"
    // or a device name in any component (zip/DeviceName.h) gives the empty string.
    CString PredictExtractedFileName(LPCSTR lpszFileNameInZip, LPCSTR lpszPath, bool bFullPath,
                                     LPCSTR lpszNewName = nullptr) const;
    int WillBeDuplicated(LPCSTR lpszFilePath, bool bFullPath, bool bFileNameOnly = false, int iWhat = prAuto);

    // Reading one entry: open, read until 0, close.
    bool OpenFile(WORD uIndex);
    DWORD ReadFile(void* pBuf, DWORD iSize);
    // With a path, the extracted file gets the entry's time and attributes. Gives closeOk,
    // closeNotAllRead, closeAttributesNotSet or closeNotOpen; cause 102 for a wrong CRC.
    int CloseFile(LPCSTR lpszFilePath = nullptr, bool bAfterException = false);
    int CloseFile(CZipFile& file);
    // uOwnSize: the true size of an enciphered .bf0 file (0 = unknown: the zero fill stays).
    bool ExtractFile(WORD uIndex, LPCSTR lpszPath, bool bFullPath = true, LPCSTR lpszNewName = nullptr,
                     DWORD nBufSize = 65536, DWORD uOwnSize = 0);
    bool TestFile(WORD uIndex, DWORD uBufSize = 65536);
    // Whether the password set is refused by the check of one of the first uMaxEntries encrypted
    // entries. A wrong password passes an entry's one-byte check once in 256 times, and the entry's
    // data then fails as if damaged: the checks of other entries tell a wrong password from damage.
    // Reads only the entries' encryption headers; false while an entry is open.
    bool IsPasswordRefused(WORD uMaxEntries = 16);
    // Whether a fault of cause iCause, met reading an entry, comes from a wrong password: its own
    // cause says so, or the data failed and the password is refused by the other entries' checks.
    bool IsWrongPasswordFault(int iCause);
    // The folder form: copies the file lpszSource (a .bf0 file deciphered and cut to uOwnSize,
    // when that is known) into the folder, under the file name of lpszNewName when given, with
    // the copy's write time and attributes. The index and bFullPath are not used (the arguments
    // follow ExtractFile's). With pExpected, the copy's length (and its CRC-32 with bCheckCrc)
    // must be the header's, as TestFolderFile checks them: cause 102 when they differ, after the
    // target was opened (the caller removes what it began).
    bool ExtractFolderFile(WORD uIndex, LPCSTR lpszPath, bool bFullPath, LPCSTR lpszNewName, DWORD nBufSize,
                           LPCSTR lpszSource, DWORD uOwnSize = 0, const CZipFileHeader* pExpected = nullptr,
                           bool bCheckCrc = false);
    // The folder form: reads the file of the entry in the folder through and checks its length
    // and CRC-32 against the header (those AddNewFilePartial gave back): cause 102 when they
    // differ. A missing file is asked for with code -6 and the header's volume number (from 0).
    // Without bCheckCrc (a copy whose CRC-32 is not known) only the length is compared.
    bool TestFolderFile(WORD uIndex, const CZipFileHeader& header, LPCSTR lpszFolder, DWORD uBufSize = 65536,
                        bool bCheckCrc = true);

    // Adding. AddNewFile answers false when it cannot start and throws CZipException for a
    // cancelled or failed write: 106 (the entry is complete, or removed again), 105 (an
    // incomplete entry stays), 27 (the source or the archive would pass 4 GiB - 1).
    bool AddNewFile(CZipAddNewFileInfo& info);
    // The smartness is always the safe one (folders and empty files unencrypted, small files stored).
    bool AddFileFromPath(LPCSTR lpszFilePath, LPCSTR lpszFileNameInZip, int iComprLevel = -1, int iSmartLevel = 7,
                         DWORD nBufSize = 65536);
    bool AddFileFromObject(CZipAbstractFile& file, LPCSTR lpszFileNameInZip, int iComprLevel = -1,
                           int iSmartLevel = 7, DWORD nBufSize = 65536);
    // iLevel is a level, or ReplaceLevel(index) to write a stored entry of uReplaceSize bytes in
    // the place of entry index.
    bool OpenNewFile(CZipFileHeader& header, int iLevel = -1, LPCSTR lpszFilePath = nullptr, DWORD uReplaceSize = 0);
    bool WriteNewFile(const void* pBuf, DWORD iSize);
    bool CloseNewFile(bool bAfterException = false);
    // Copies a file (or a piece of one) as a plain file, for the folder form and volume planning:
    // planning on, the file is placed on a volume and only .bf0 and "PARTIAL" copies are made
    // (in the Blowfish or the temporary folder; the status gives back their path); planning
    // off, it is copied under the destination folder. The request gives back the CRC-32 and
    // the size of the copy. False when it cannot start; CZipException 105 or 106 on a cancel.
    bool AddNewFilePartial(CZipAddNewFileInfo& info);
    // A piece of a file (a CZipRangeFile) through AddNewFilePartial; szStatus receives the path
    // of the copy made in planning mode.
    bool AddPartialFile(CZipAbstractFile& file, LPCSTR lpszFileNameInZip, CString& szStatus, int iComprLevel = -1,
                        int iSmartLevel = 7, DWORD nBufSize = 65536);
    // Removes the last entry when forced or when it came out larger than its data.
    bool RemoveLast(bool bRemoveAnyway = false);
    static int ReplaceLevel(int iIndex) { return (iIndex << 16) | 0x100; }

    // Deleting, replacing and copying (single-file archives only).
    void DeleteFiles(CWordArray& indexes);
    void FindIndexes(const CStringArray& names, CWordArray& indexes);
    // -2: the entry of the name; the last entry is removed (the new one is appended instead).
    bool UpdateReplaceIndex(int& iReplaceIndex, LPCSTR lpszNewFileName);
    // Copies entry uIndex of the other archive as it is (compressed, encrypted), under
    // lpszNewName when one is given.
    bool GetFromArchive(CZipArchive& zip, WORD uIndex, int iReplaceIndex = -1, bool bKeepSystComp = false,
                        CZipActionCallback* pCallback = nullptr, LPCSTR lpszNewName = nullptr);

    // Program additions: .bf0 entries enciphered with Blowfish, appending on extraction.
    void SetBlowfishMode(bool bBlowfish, LPCSTR lpszFolder);
    void SetBlowfishKey(LPCSTR lpszKey) { m_szBlowfishKey = lpszKey; }
    bool IsBlowfishMode() const { return m_bBlowfish; }
    // With appending on, the first extraction onto a target creates (or empties) it and every
    // later one onto the same target appends to it: the pieces of a file join, and nothing of an
    // older file of that name stays in front of them.
    void SetAppendOnExtract(int iAppend);
    // With new-only on, an extraction creates its target only when nothing has that name: a
    // file in the way makes it fail, and WasTargetInTheWay tells so (a restore asks the file
    // system once per file, by creating it).
    void SetExtractToNewOnly(bool bNewOnly) { m_bExtractNewOnly = bNewOnly; }
    // Told of each target created in new-only mode (NULL: none); not owned.
    void SetTargetObserver(CZipTargetObserver* pObserver) { m_pTargetObserver = pObserver; }
    bool WasTargetInTheWay() const { return m_bTargetInTheWay; }
    // Whether the last extraction made its target (created it, or emptied what had its name):
    // false when it failed before the target was opened, and when it appended to a begun file.
    bool WasTargetCreated() const { return m_bTargetCreated; }
    // Forgets what the last extraction learnt of its target: an extraction that fails before it
    // reaches the archive engine (a copy of a set that is missing) must not answer for the one before.
    void ForgetLastTarget() { m_bTargetInTheWay = m_bTargetCreated = false; }
    // Turns appending on and takes the file as begun: the next extraction onto it appends (the
    // later piece of a file whose earlier pieces came from an archive opened before this one).
    void ContinueAppendTarget(LPCSTR lpszPath);
    // 1: AddNewFilePartial only plans volumes (and makes .bf0 and "PARTIAL" copies).
    void SetVolumeBoundaryMode(int iMode) { m_iVolumeBoundaryMode = iMode; }
    void ResetStorageCounters() { m_storage.ResetCounters(); }
    ULONGLONG GetFreeInCurrentVolume() const { return m_storage.GetFreeInCurrentVolume(); }
    // Volume planning: whether the plan divides the set into volumes, and going on with the next
    // volume (uNeeded bytes are to go there).
    bool IsPlannedInVolumes() const { return m_storage.IsAccounting() && m_storage.IsSpanned(); }
    void StartNextPlannedVolume(ULONGLONG uNeeded) { m_storage.StartNextPlannedVolume(uNeeded); }
    int GetCurrentVolume() const { return m_storage.GetCurrentVolume(); }
    CString GetDestinationPath() const { return m_szDestinationPath; }

protected:
    enum { fileNothing = 0, fileCompress = 1, fileExtract = 0xFF };
    // No ZIP64: the largest size and offset these archives hold.
    static const ULONGLONG uMaxSize = 0xFFFFFFFFu;

    void OpenInternal(int iMode);
    CZipFileHeader* CurrentFile() const { return m_centralDir.m_pOpenedFile; }
    // The functor of a kind, with its kind set and Init called; NULL when none is registered.
    CZipActionCallback* StartCallback(int iWhich, LPCSTR lpszFileInZip, LPCSTR lpszExternalFile) const;
    bool IsBlowfishOn() const { return m_bBlowfish && !m_szBlowfishKey.IsEmpty(); }
    // The name with the root path cut off, or its file name when it lies outside the root.
    CString TrimRootPath(const CString& szPath) const;
    bool RemovePathBeginning(LPCSTR lpszBeginning, CString& szPath) const;
    // Opens the extraction target: created, or with appending on one already begun opened at its end.
    bool OpenTarget(CZipFile& target, const CString& szFile);
    // Copies the source into the target file (enciphered with Blowfish when asked); the cause of
    // a cancel, or 0. Gives back the CRC-32 and the size of what was written.
    int CopyToFile(CZipAbstractFile& source, CZipFile& target, bool bEncipher, CZipActionCallback* pCallback,
                   DWORD& uCrc32, DWORD& uWritten);
    // Copies what `read` gives (chunks of nBufSize until a short one) into the target, deciphering
    // .bf0 data and writing at most uToWrite bytes; the cause of a cancel (`moreLeft` tells 105
    // from 106), or 0. No plain data stays behind in the freed buffers, whatever ends the copy.
    int CopyDeciphered(const std::function<DWORD(void*, DWORD)>& read, const std::function<bool()>& moreLeft,
                       CZipFile& target, DWORD nBufSize, bool bBlowfish, DWORD uToWrite,
                       CZipActionCallback* pCallback);
    [[noreturn]] void ThrowError(int iCause) const;

    // Adding, in steps.
    bool AddFolder(CZipFileHeader& header, const CZipAddNewFileInfo& info, int iSmartLevel,
                   CZipActionCallback* pCallback, int iReplaceIndex);
    // Compresses through a temporary archive (which carries this one's password and Blowfish
    // settings) and copies the entry over; -1 when none can be made (the caller adds directly).
    int AddThroughTemporary(const CZipAddNewFileInfo& info, const CString& szPlainName, int iLevel, int iSmartLevel,
                            DWORD uSize, int iReplaceIndex);
    bool AddDirect(CZipFileHeader& header, const CZipAddNewFileInfo& info, int iLevel, int iReplaceIndex,
                   CZipActionCallback* pCallback);
    // The copy loop of AddDirect; the cause of a cancel, or 0. uRead: the bytes read.
    int CopySource(CZipAbstractFile& source, DWORD uSize, DWORD nBufSize, bool bReplace,
                   CZipActionCallback* pCallback, DWORD& uRead);
    // Before the local header of a new entry is written: the archive's first entry takes the head
    // mark, any other entry loses one it came with.
    void MarkHead(CZipFileHeader& header, bool bFirst) const;
    // Gives up the entry being added (single-file archives): its header goes, and its bytes, so
    // that the archive stays whole.
    void DropNewFile();
    bool IsSingleFile() const { return !m_storage.IsSpanned() && !m_storage.IsNewSpan(); }
    // Writes the work buffer (enciphered with the password) to the storage.
    void FlushWorkBuffer();
    // Moves [uStartOffset, uEndOffset) of the file by uMoveBy; false when the functor asked to
    // stop (the move is finished all the same: half-moved data would be lost data).
    // Writes the local header of the entry found at uFrom again uDistance bytes before it, its
    // extra field carrying the head mark, and marks its central record; the header's length
    // before and after.
    void WriteMarkedLocalHeader(WORD uIndex, DWORD uFrom, DWORD uDistance, DWORD& uOldSize, DWORD& uNewSize);
    bool MovePackedFiles(DWORD uStartOffset, DWORD uEndOffset, DWORD uMoveBy, CZipActionCallback* pCallback,
                         bool bForward);
    // Makes the room of entry uIndex uNeeded bytes long; false when the functor asked to stop.
    bool MakeSpaceForReplace(WORD uIndex, DWORD uNeeded, const CString& szFileName);
    void CutFile(DWORD uLength);
    void ReleaseBuffers();
    // Ends the deflate stream kept from the last entry written, when there is one.
    void ReleaseKeptStream();
    // Deflating data that does not compress (packed or enciphered files) costs many times what
    // storing it costs and gains nothing: at times the entry's stream looks at what its last
    // stretch gained, stores the next stretch when it gained next to nothing and deflates again
    // after it. The stream stays one deflate stream.
    void AdaptToData();
    // Ends the current deflate block, so that the bytes out so far stand for all the bytes in.
    void EndDeflateBlock();
    void SetStreamLevel(int iLevel);

    CMap<int, int, CZipActionCallback*, CZipActionCallback*> m_callbacks;
    z_stream m_stream;
    CZipAutoBuffer m_pBuffer;
    DWORD m_iBufferSize = 65536;
    DWORD m_uComprLeft = 0;
    DWORD m_uUncomprLeft = 0;
    DWORD m_uCrc32 = 0;
    // The entry being added: bytes waiting in the work buffer, counts of its data.
    DWORD m_uBytesInBuffer = 0;
    ULONGLONG m_uUncomprTotal = 0;
    DWORD m_uComprTotal = 0;
    bool m_bNewFileAppended = false;
    DWORD m_uNewFileStart = 0;   // where its local header goes (or the room of the replaced entry)
    // Kept from entry to entry while the archive is open: a backup adds thousands of files.
    CZipAutoBuffer m_readBuffer;
    CZipStorage m_storage;
    CZipCentralDir m_centralDir;
    BYTE m_iFileOpened = fileNothing;
    CString m_szRootPath;
    CString m_szTempPath;
    int m_iArchiveSystCompatib;
    CZipZlibMemory m_zlibMemory;
    // A deflate stream is kept from entry to entry (reset, not made anew: making one costs far
    // more than deflating a small file): the level it deflates at, -2 when none is kept.
    int m_iKeptLevel = -2;
    int m_iEntryLevel = -1;
    int m_iStreamLevel = -1;      // the level the entry's stream deflates at now (0: storing)
    ULONGLONG m_uLookAt = 0;      // the entry's bytes in when the stream looks at its data next
    ULONGLONG m_uLookedIn = 0;    // the bytes in and out when it last looked
    DWORD m_uLookedOut = 0;
    CZipAutoBuffer m_pszPassword;
    CString m_szHeadMark;
    CZipCryptograph m_cryptograph;
    bool m_bCaseSensitive;
    bool m_bAppendOnExtract = false;
    bool m_bExtractNewOnly = false;
    CZipTargetObserver* m_pTargetObserver = nullptr;
    CZipAutoBuffer m_extractBuffer;   // the chunks of an extraction, kept for the next one
    bool m_bTargetInTheWay = false;   // the last extraction found a file in its target's place
    bool m_bTargetCreated = false;    // the last extraction made its target
    bool m_bTargetsNew = true;        // the last target or copy replaced no file (CreateReplacing)
    CZipTargetFolder m_targetFolder;  // the folder of the last new target or copy, while files go on into it
    // Targets begun since appending was turned on, upper case (a restore makes thousands).
    std::set<std::string> m_appendTargets;
    int m_iVolumeBoundaryMode = 0;
    CString m_szDestinationPath;
    CString m_szLastCopyFolder;   // the folder form: the folder of the last copy, made already
    bool m_bBlowfish = false;
    CString m_szBlowfishFolder;
    CString m_szBlowfishKey;
};
