// CZipFileHeader: one entry of an archive, as its central-directory record describes it; the
// same object checks the entry's local header. Names stay in their stored bytes until
// ConvertName turns them into this platform's form.
#pragma once

#include "mfc/String.h"
#include "zip/ZipAutoBuffer.h"

#include <time.h>

class CZipStorage;

class CZipFileHeader
{
public:
    enum {
        centralSignature = 0x02014B50,
        localSignature = 0x04034B50,
        dataDescriptorSignature = 0x08074B50,
        centralSize = 46,
        localSize = 30,
        descriptorSize = 12,
        encryptionHeaderSize = 12,
        // The extended-timestamp extra field ("UT", tag 0x5455) as written here: tag, length,
        // flags (bit 0: the modification time follows) and the time in seconds since 1970 (UTC).
        timeFieldTag = 0x5455,
        timeFieldSize = 9,
        // The head mark ("ZR", tag 0x525A): the text of the archive's head mark (CZipArchive::
        // SetHeadMark), carried by the first entry of an archive that has one.
        headMarkTag = 0x525A,
    };
    enum {
        flagEncrypted = 0x0001,
        flagDataDescriptor = 0x0008,
    };

    CZipFileHeader() = default;
    virtual ~CZipFileHeader() = default;

    // Reads the fixed part, the name, the extra field and the comment of a central record.
    // False when the signature is wrong or the record crosses volumes.
    bool ReadCentralHeader(CZipStorage& storage);
    // Reads the local header at the file position and checks it against this record. On success
    // the file stands at the local extra field, whose length is given back.
    bool VerifyLocalHeader(CZipStorage& storage, WORD& uExtraFieldSize) const;
    bool CompareDescriptor(DWORD uCrc32, DWORD uComprSize, DWORD uUncomprSize) const;
    // CRC-32, compressed and uncompressed size, 12 bytes.
    void CopyDescriptor(char* pDest) const;

    // Writes the local header (name in its stored form) in one piece and notes where it starts
    // (the absolute file position) and on which volume; the central record repeats the extra field.
    void WriteLocalHeader(CZipStorage& storage);
    // Writes the central record in one piece; the bytes written.
    DWORD WriteCentralHeader(CZipStorage& storage) const;
    // Fixed fields of a new entry for the level; false when the name, the comment or the extra
    // field is too long for the format.
    bool PrepareForAdding(int iLevel, bool bSpan, bool bEncrypted);
    // 30 + name + extra field for the local header; 46 + name + extra + comment for the central.
    DWORD HeaderSize(bool bLocal) const;

    // Local time of the MS-DOS date and time, which has steps of two seconds.
    time_t GetTime() const;
    void SetTime(time_t ttime);
    // The modification time to the second: the extended timestamp's when the extra field holds
    // one (any zip tool may have written it), else the MS-DOS time's.
    time_t GetExactTime() const;
    // The MS-DOS time and, in the extra field, the extended timestamp of the time (replacing an
    // earlier one; none for a time before 1970 or after 2106, which it cannot hold): every unzip
    // reads the first, and the restore and Debian's unzip take the second.
    void SetExactTime(time_t ttime);
    // The data of the extra field's block with the tag as text; empty when there is none.
    CString GetExtraText(WORD uTag) const;
    // Takes the block with the tag out of the extra field; adds one at its end.
    void RemoveExtraBlock(WORD uTag);
    void AddExtraBlock(WORD uTag, const char* pData, WORD uLength);

    // The attributes in this platform's form; defaults for entries of unknown systems.
    DWORD GetHostAttributes() const;
    void SetHostAttributes(DWORD uAttr);

    CString GetFileName() const;
    void SetFileName(LPCSTR lpszFileName);
    // After reading: "/" becomes "\" and MS-DOS names go from the OEM to the ANSI code page;
    // before writing the other way round.
    void ConvertName(bool bReading);

    int GetSystemCompatibility() const { return m_uVersionMadeBy >> 8; }
    void SetSystemCompatibility(int iSystem) { m_uVersionMadeBy = (WORD)((m_uVersionMadeBy & 0xFF) | (iSystem << 8)); }
    bool IsEncrypted() const { return (m_uFlag & flagEncrypted) != 0; }
    bool IsDataDescriptor() const { return (m_uFlag & flagDataDescriptor) != 0; }
    bool IsDirectory() const { return (GetHostAttributes() & 0x10) != 0; }
    // The compressed size of the data alone, without the encryption header.
    DWORD GetDataSize() const;

    DWORD m_uSignature = centralSignature;
    WORD m_uVersionMadeBy = 0;
    WORD m_uVersionNeeded = 0;
    WORD m_uFlag = 0;
    WORD m_uMethod = 8;
    WORD m_uModTime = 0;
    WORD m_uModDate = 0;
    DWORD m_uCrc32 = 0;
    DWORD m_uComprSize = 0;
    DWORD m_uUncomprSize = 0;
    WORD m_uDiskStart = 0;
    WORD m_uInternalAttr = 0;
    DWORD m_uExternalAttr = 0;
    DWORD m_uOffset = 0;   // of the local header, from the start of the archive proper
    CZipAutoBuffer m_pExtraField;
    CZipAutoBuffer m_pszFileName;
    CZipAutoBuffer m_pszComment;

private:
    bool EndsWithSeparator() const;
    // The name as stored: in the OEM code page for MS-DOS entries, with "/" separators.
    CZipAutoBuffer StoredName() const;
};
