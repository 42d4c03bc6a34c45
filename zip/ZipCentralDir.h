// CZipCentralDir: the entry headers of an open archive, read from the central directory at its
// end and written back there when the archive changed; finds entries by name and tracks the one
// entry that is open.
#pragma once

#include "zip/ZipAutoBuffer.h"
#include "zip/ZipFileHeader.h"

#include <memory>
#include <vector>

class CZipAbstractFile;
class CZipActionCallback;
class CZipStorage;

class CZipCentralDir
{
public:
    enum { endRecordSignature = 0x06054B50, endRecordSize = 22, defaultSearchBufferSize = 32768 };

    // What the end-of-central-directory record says, and where the archive sits in its file.
    struct Info
    {
        DWORD m_uEndOffset = 0;          // position of the end record in the file
        DWORD m_uBytesBeforeZip = 0;     // bytes in front of the archive (a self-extractor's program)
        WORD m_uThisDisk = 0;
        WORD m_uDiskWithCD = 0;
        WORD m_uDiskEntriesNo = 0;
        WORD m_uEntriesNumber = 0;
        DWORD m_uSize = 0;               // of the central directory
        DWORD m_uOffset = 0;             // of the central directory, from the archive start
        bool m_bOnDisk = false;          // the central directory in the file is current
    };

    CZipCentralDir();
    ~CZipCentralDir();
    CZipCentralDir(const CZipCentralDir&) = delete;
    CZipCentralDir& operator=(const CZipCentralDir&) = delete;

    void Init();
    // Reads the central directory of the archive in m_pStorage; causes 101 and 116.
    void Read();
    // Forgets the open entry; with bEverything also every header and the comment.
    void Clear(bool bEverything = true);

    bool IsValidIndex(int iIndex) const { return iIndex >= 0 && iIndex < (int)m_headers.size(); }
    WORD GetCount() const { return (WORD)m_headers.size(); }
    CZipFileHeader* GetAt(int iIndex) const { return m_headers[(size_t)iIndex].get(); }
    const Info& GetInfo() const { return m_info; }
    DWORD GetBytesBefore() const { return m_info.m_uBytesBeforeZip; }
    const CZipAutoBuffer& GetComment() const { return m_pszComment; }
    // The comment the end record gets when the directory is written next.
    void SetComment(const char* pComment, WORD uSize);

    // Positions the storage at the data of entry iIndex after checking its local header (101).
    void OpenFile(WORD uIndex);
    // Unless bSkipDescriptor, reads the entry's data descriptor and compares it (101).
    void CloseFile(bool bSkipDescriptor);

    // Takes a copy of the header as the entry being added, at iReplaceIndex (the old entry's
    // header goes, writing starts at its place) or at the end. The directory on disk is cut off.
    CZipFileHeader* AddNewFile(const CZipFileHeader& header, int iReplaceIndex);
    // Sizes and CRC of the entry just written into its local header or a data descriptor.
    void CloseNewFile();
    // Forgets which entry is being added; its header stays listed.
    void ForgetNewFile() { m_pOpenedFile = nullptr; }
    // The index of the header, or -1.
    int IndexOf(const CZipFileHeader* pHeader) const;
    // Removes the header at iIndex; bRenumber lowers the indexes found by name above it.
    void RemoveFile(int iIndex, bool bRenumber = true);
    // Cuts the directory off the file when it is there.
    void RemoveFromDisk();
    // Forgets that the directory is on disk (the file was cut before it).
    void SetNotOnDisk() { m_info.m_bOnDisk = false; }
    bool IsOnDisk() const { return m_info.m_bOnDisk; }
    // Writes the central directory and the end record at the end of the file, unless the
    // directory on disk is current. A refusal of the functor is not honoured: a directory cut
    // short would leave no archive at all.
    void Write(CZipActionCallback* pCallback);
    // The end record, with bWhole also every central record.
    DWORD GetSize(bool bWhole) const;
    // Where the data of the entries ends: the start of the directory, or the end of the file
    // when the directory is not on disk.
    DWORD GetDataEnd();

    void EnableFindFast(bool bEnable, bool bCaseSensitive);
    // Index of the entry or -1; of several entries of one name, the last. bSporadically: a search
    // in the other case mode leaves the sorted order as it is. bFileNameOnly compares only the
    // name and extension of each entry.
    int FindFile(LPCSTR lpszFileName, bool bCaseSensitive, bool bSporadically, bool bFileNameOnly);

    CZipStorage* m_pStorage = nullptr;
    CZipFileHeader* m_pOpenedFile = nullptr;
    int m_iBufferSize = defaultSearchBufferSize;

private:
    struct FindFastElement
    {
        CZipFileHeader* m_pHeader;
        WORD m_uIndex;
    };
    typedef int (*ZipCompare)(LPCSTR, LPCSTR);

    static ZipCompare CompareFunction(bool bCaseSensitive);

    DWORD LocateSignature();
    // Whether the end record at uPosition fits the file; fills m_info from it.
    bool ReadEndRecord(DWORD uPosition, DWORD uFileLength, bool bThrow);
    void ReadHeaders();
    void BuildFindFastArray(bool bCaseSensitive);
    // Puts the header into the sorted find array with its index.
    void InsertFindFast(CZipFileHeader* pHeader, WORD uIndex);
    void WriteCentralRecords(CZipActionCallback* pCallback);
    // A spanned archive being created that, directory included, fits on its first volume is
    // made an ordinary one; true when it was.
    bool EndSpanOnFirstVolume();
    // Moves every entry down over the span marker and the dropped descriptors in the archive's
    // bytes [0, uDataEnd) of the file, and cuts it to the new end.
    void RemoveDescriptors(CZipAbstractFile& file, DWORD uDataEnd);
    void WriteEndRecord();
    // Binary search of the find array; -1 when the name is not there. Of several entries of the
    // name, the last one's index.
    int FindInArray(LPCSTR lpszFileName) const;
    // The highest entry index among the neighbours of position iFound that bear the name.
    int LastOfName(int iFound, LPCSTR lpszFileName) const;
    [[noreturn]] void ThrowError(int iCause) const;

    CZipAutoBuffer m_pszComment;
    CZipAutoBuffer m_pLocalExtraField;
    std::vector<std::unique_ptr<CZipFileHeader>> m_headers;
    std::vector<FindFastElement> m_findArray;
    bool m_bFindFastEnabled = false;
    bool m_bCaseSensitive = false;
    ZipCompare m_pCompare;
    Info m_info;
};
