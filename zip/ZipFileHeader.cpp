/*
 * Reads, checks, builds and writes the records that describe one archive entry, and converts its
 * times, attributes and name between stored and host form. Reading starts with the central record,
 * which fills the fields; VerifyLocalHeader then holds the local header against them. For writing,
 * PrepareForAdding sets the fixed fields, WriteLocalHeader notes the volume and offset where it
 * starts, and WriteCentralHeader stores those two, so it has to come last. Optional data such as
 * the exact time sits in tagged blocks inside the extra field.
 */
#include "zip/ZipFileHeader.h"

#include "zip/ZipBytes.h"
#include "zip/ZipCompatibility.h"
#include "zip/ZipPlatform.h"
#include "zip/ZipStorage.h"

#include <string.h>

namespace {

using ZipBytes::ReadDword;
using ZipBytes::ReadWord;
using ZipBytes::WriteDword;
using ZipBytes::WriteWord;

void ReadInto(CZipStorage& storage, CZipAutoBuffer& buffer, WORD uSize)
{
    buffer.Allocate(uSize);
    if (uSize > 0)
        storage.Read(buffer, uSize, true);
}

}  // namespace

bool CZipFileHeader::ReadCentralHeader(CZipStorage& storage)
{
    char buf[centralSize];
    storage.Read(buf, centralSize, true);
    m_uSignature = ReadDword(buf);
    if (m_uSignature != centralSignature)
        return false;
    // Taken once the fixed part is in, so only a change of volume while the name, extra field and
    // comment are read makes the result false.
    int iVolume = storage.GetCurrentVolume();
    m_uVersionMadeBy = ReadWord(buf + 4);
    m_uVersionNeeded = ReadWord(buf + 6);
    m_uFlag = ReadWord(buf + 8);
    m_uMethod = ReadWord(buf + 10);
    m_uModTime = ReadWord(buf + 12);
    m_uModDate = ReadWord(buf + 14);
    m_uCrc32 = ReadDword(buf + 16);
    m_uComprSize = ReadDword(buf + 20);
    m_uUncomprSize = ReadDword(buf + 24);
    WORD uFileNameSize = ReadWord(buf + 28);
    WORD uExtraFieldSize = ReadWord(buf + 30);
    WORD uCommentSize = ReadWord(buf + 32);
    m_uDiskStart = ReadWord(buf + 34);
    m_uInternalAttr = ReadWord(buf + 36);
    m_uExternalAttr = ReadDword(buf + 38);
    m_uOffset = ReadDword(buf + 42);
    ReadInto(storage, m_pszFileName, uFileNameSize);
    ReadInto(storage, m_pExtraField, uExtraFieldSize);
    ReadInto(storage, m_pszComment, uCommentSize);
    return iVolume == storage.GetCurrentVolume();
}

namespace {

// The data of the first block of the extra field with the tag, and its length; null when there
// is none. A block that runs past the end of the field ends the search.
const BYTE* FindExtraBlock(const CZipAutoBuffer& extra, WORD uTag, WORD& uLength, DWORD& uStart)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(extra.GetBuffer());
    DWORD uSize = extra.GetSize();
    for (DWORD uAt = 0; p != nullptr && uAt + 4 <= uSize;) {
        WORD uBlockTag = ReadWord(p + uAt);
        WORD uBlockLength = ReadWord(p + uAt + 2);
        // With 20 bytes in the field and a block at 9, a length of 7 just fits (9 + 4 + 7 = 20),
        // while 8 stops the search.
        if (uAt + 4 + uBlockLength > uSize)
            break;
        if (uBlockTag == uTag) {
            uLength = uBlockLength;
            // The start is that of the block's head, not of its data, so that RemoveExtraBlock can
            // cut out the tag and length too.
            uStart = uAt;
            return p + uAt + 4;
        }
        uAt += 4 + uBlockLength;
    }
    return nullptr;
}

}  // namespace

bool CZipFileHeader::VerifyLocalHeader(CZipStorage& storage, WORD& uExtraFieldSize) const
{
    char buf[localSize];
    storage.Read(buf, localSize, true);
    WORD uFlag = ReadWord(buf + 6);
    WORD uMethod = ReadWord(buf + 8);
    WORD uFileNameSize = ReadWord(buf + 26);
    // Only the low four flag bits have to agree: encryption, the two level bits and the data
    // descriptor. The lengths of the names are compared, not their text; this works after
    // ConvertName as well, which keeps the byte count.
    if (ReadDword(buf) != localSignature || ((uFlag ^ m_uFlag) & 0x0F) != 0 || uMethod != m_uMethod ||
        (uMethod != 0 && uMethod != 8) || uFileNameSize != m_pszFileName.GetSize())
        return false;
    // With a data descriptor the local values may be zeros; the descriptor is checked after the data.
    if (!IsDataDescriptor() && !CompareDescriptor(ReadDword(buf + 14), ReadDword(buf + 18), ReadDword(buf + 22)))
        return false;
    uExtraFieldSize = ReadWord(buf + 28);
    storage.m_pFile->Seek(uFileNameSize, CZipAbstractFile::current);
    return true;
}

bool CZipFileHeader::CompareDescriptor(DWORD uCrc32, DWORD uComprSize, DWORD uUncomprSize) const
{
    return uCrc32 == m_uCrc32 && uComprSize == m_uComprSize && uUncomprSize == m_uUncomprSize;
}

void CZipFileHeader::CopyDescriptor(char* pDest) const
{
    // The same order of the three values serves both headers, at offset 14 in the local one and 16
    // in the central one.
    WriteDword(pDest, m_uCrc32);
    WriteDword(pDest + 4, m_uComprSize);
    WriteDword(pDest + 8, m_uUncomprSize);
}

CZipAutoBuffer CZipFileHeader::StoredName() const
{
    // ConvertName works in place, so it runs on a scratch header with just what it reads: the name
    // and, for the code page, the host system in the version field.
    CZipFileHeader copy;
    copy.m_uVersionMadeBy = m_uVersionMadeBy;
    copy.m_pszFileName = m_pszFileName;
    copy.ConvertName(false);
    return copy.m_pszFileName;
}

void CZipFileHeader::WriteLocalHeader(CZipStorage& storage)
{
    CZipAutoBuffer name = StoredName();
    DWORD uNameSize = name.GetSize();
    DWORD uExtraSize = m_pExtraField.GetSize();
    CZipAutoBuffer buf(localSize + uNameSize + uExtraSize);
    WriteDword(buf, localSignature);
    WriteWord(buf + 4, m_uVersionNeeded);
    WriteWord(buf + 6, m_uFlag);
    WriteWord(buf + 8, m_uMethod);
    WriteWord(buf + 10, m_uModTime);
    WriteWord(buf + 12, m_uModDate);
    CopyDescriptor(buf + 14);
    WriteWord(buf + 26, (WORD)uNameSize);
    WriteWord(buf + 28, (WORD)uExtraSize);
    if (uNameSize > 0)
        memcpy(buf + localSize, name, uNameSize);
    if (uExtraSize > 0)
        memcpy(buf + localSize + uNameSize, m_pExtraField, uExtraSize);
    if (storage.IsNewSpan()) {
        // The header stays on one volume, which may be a new one: noted where it landed.
        storage.Write(buf, buf.GetSize(), true);
        m_uDiskStart = (WORD)storage.GetCurrentVolume();
        // The position is now past the header: at 1051 after a header of 51 bytes, the entry
        // starts at 1000.
        m_uOffset = (DWORD)(storage.GetPosition() - buf.GetSize());
    } else {
        // Noted first, so that an entry whose header could not be written can be cut off again.
        m_uDiskStart = (WORD)storage.GetCurrentVolume();
        m_uOffset = (DWORD)storage.GetPosition();
        storage.Write(buf, buf.GetSize());
    }
}

DWORD CZipFileHeader::WriteCentralHeader(CZipStorage& storage) const
{
    CZipAutoBuffer name = StoredName();
    DWORD uNameSize = name.GetSize();
    DWORD uExtraSize = m_pExtraField.GetSize();
    DWORD uCommentSize = m_pszComment.GetSize();
    CZipAutoBuffer buf(centralSize + uNameSize + uExtraSize + uCommentSize);
    WriteDword(buf, centralSignature);
    WriteWord(buf + 4, m_uVersionMadeBy);
    WriteWord(buf + 6, m_uVersionNeeded);
    WriteWord(buf + 8, m_uFlag);
    WriteWord(buf + 10, m_uMethod);
    WriteWord(buf + 12, m_uModTime);
    WriteWord(buf + 14, m_uModDate);
    CopyDescriptor(buf + 16);
    WriteWord(buf + 28, (WORD)uNameSize);
    WriteWord(buf + 30, (WORD)uExtraSize);
    WriteWord(buf + 32, (WORD)uCommentSize);
    WriteWord(buf + 34, m_uDiskStart);
    WriteWord(buf + 36, m_uInternalAttr);
    WriteDword(buf + 38, m_uExternalAttr);
    WriteDword(buf + 42, m_uOffset);
    char* p = buf + centralSize;
    if (uNameSize > 0)
        memcpy(p, name, uNameSize);
    if (uExtraSize > 0)
        memcpy(p + uNameSize, m_pExtraField, uExtraSize);
    if (uCommentSize > 0)
        memcpy(p + uNameSize + uExtraSize, m_pszComment, uCommentSize);
    storage.Write(buf, buf.GetSize(), true);
    return buf.GetSize();
}

bool CZipFileHeader::PrepareForAdding(int iLevel, bool bSpan, bool bEncrypted)
{
    m_uSignature = centralSignature;
    m_uInternalAttr = 0;
    // IsDirectory looks at the attributes, the host system and the name, so these must be set
    // before this call.
    m_uVersionNeeded = IsDirectory() ? 10 : 20;
    m_uVersionMadeBy = (WORD)((m_uVersionMadeBy & 0xFF00) | 20);
    m_uCrc32 = m_uComprSize = m_uUncomprSize = 0;
    // Level 0 forces storing. At other levels a method already set to 0 stays, so a caller can
    // have an entry stored at any level.
    if (iLevel == 0)
        m_uMethod = 0;
    else if (m_uMethod != 0 && m_uMethod != 8)
        m_uMethod = 8;
    m_uFlag = 0;
    if (m_uMethod == 8) {
        // Flag bits 1 and 2 record the deflate level: 8 and 9 as maximum, 2 as fast, 1 as super
        // fast; the other levels leave them clear, which means normal.
        switch (iLevel) {
        case 1: m_uFlag = 6; break;
        case 2: m_uFlag = 4; break;
        case 8:
        case 9: m_uFlag = 2; break;
        default: break;
        }
    }
    // A deflated, encrypted entry at level 9 ends up with the flags 2 | 8 | 1 = 0x0B.
    if (bSpan || bEncrypted)
        m_uFlag |= flagDataDescriptor;
    if (bEncrypted) {
        m_uComprSize = encryptionHeaderSize;
        m_uFlag |= flagEncrypted;
    }
    // The records hold these lengths in 16 bits. The writers cast to WORD without a test of their
    // own, so they rely on this result being true.
    return m_pszFileName.GetSize() <= 0xFFFF && m_pszComment.GetSize() <= 0xFFFF && m_pExtraField.GetSize() <= 0xFFFF;
}

DWORD CZipFileHeader::HeaderSize(bool bLocal) const
{
    DWORD uSize = m_pszFileName.GetSize() + m_pExtraField.GetSize();
    return bLocal ? localSize + uSize : centralSize + uSize + m_pszComment.GetSize();
}

DWORD CZipFileHeader::GetDataSize() const
{
    if (!IsEncrypted())
        return m_uComprSize;
    // A size of 112 gives 100; one below 12 gives 0 instead of wrapping round to a huge count.
    return m_uComprSize >= encryptionHeaderSize ? m_uComprSize - encryptionHeaderSize : 0;
}

time_t CZipFileHeader::GetTime() const
{
    struct tm t = {};
    // Date 0x586F and time 0x6DAF give 2024-03-15 13:45:30: year 44 + 1980, month 3, day 15, hour
    // 13, minute 45 and 15 steps of two seconds.
    t.tm_sec = (m_uModTime & 0x1F) * 2;
    t.tm_min = (m_uModTime >> 5) & 0x3F;
    t.tm_hour = m_uModTime >> 11;
    t.tm_mday = m_uModDate & 0x1F;
    t.tm_mon = ((m_uModDate >> 5) & 0x0F) - 1;
    t.tm_year = (m_uModDate >> 9) + 80;
    t.tm_isdst = -1;
    return mktime(&t);
}

void CZipFileHeader::SetTime(time_t ttime)
{
    struct tm* t = localtime(&ttime);
    if (t == nullptr) {
        // A time the runtime cannot show: the earliest the format holds (1980-01-01 00:00).
        m_uModDate = (1 << 5) | 1;
        m_uModTime = 0;
        return;
    }
    // A year before 1980 becomes 1980 with month and day kept, since the field holds no negative
    // offset.
    int iYear = t->tm_year + 1900 > 1980 ? t->tm_year + 1900 - 1980 : 0;
    m_uModDate = (WORD)((((iYear << 4) + t->tm_mon + 1) << 5) + t->tm_mday);
    m_uModTime = (WORD)((t->tm_hour << 11) + (t->tm_min << 5) + (t->tm_sec >> 1));
}

time_t CZipFileHeader::GetExactTime() const
{
    WORD uLength = 0;
    DWORD uStart = 0;
    // Five bytes are the least of use, one of flags and four of time; a shorter block, or one
    // without bit 0, falls back to the MS-DOS time.
    const BYTE* pData = FindExtraBlock(m_pExtraField, timeFieldTag, uLength, uStart);
    // The flags tell what the local block holds; a central block may hold the modification time alone.
    if (pData == nullptr || uLength < 5 || (pData[0] & 1) == 0)
        return GetTime();
    return (time_t)ReadDword(pData + 1);
}

void CZipFileHeader::SetExactTime(time_t ttime)
{
    SetTime(ttime);
    // The old block goes before the range check, so that a time which cannot be stored does not
    // leave an earlier timestamp behind for GetExactTime to prefer.
    RemoveExtraBlock(timeFieldTag);
    if (ttime < 0 || (ULONGLONG)ttime > 0xFFFFFFFFull)
        return;
    char block[timeFieldSize - 4];
    block[0] = 1;
    WriteDword(block + 1, (DWORD)ttime);
    AddExtraBlock(timeFieldTag, block, (WORD)sizeof(block));
}

CString CZipFileHeader::GetExtraText(WORD uTag) const
{
    WORD uLength = 0;
    DWORD uStart = 0;
    const BYTE* pData = FindExtraBlock(m_pExtraField, uTag, uLength, uStart);
    return pData == nullptr ? CString() : CString(reinterpret_cast<const char*>(pData), (int)uLength);
}

void CZipFileHeader::RemoveExtraBlock(WORD uTag)
{
    WORD uLength = 0;
    DWORD uStart = 0;
    if (FindExtraBlock(m_pExtraField, uTag, uLength, uStart) == nullptr)
        return;
    const CZipAutoBuffer extra = m_pExtraField;
    // In a field of 20 bytes, a block at 4 with 5 bytes of data ends at 13: 11 bytes remain, the 4
    // before it and the 7 after it, which move down to offset 4.
    const DWORD uEnd = uStart + 4 + uLength;
    m_pExtraField.Allocate(extra.GetSize() - (uEnd - uStart));
    if (uStart > 0)
        memcpy(m_pExtraField, extra, uStart);
    if (uEnd < extra.GetSize())
        memcpy(m_pExtraField + uStart, extra + uEnd, extra.GetSize() - uEnd);
}

void CZipFileHeader::AddExtraBlock(WORD uTag, const char* pData, WORD uLength)
{
    // pData must not point into the extra field, which is allocated anew before the data is
    // copied.
    const CZipAutoBuffer extra = m_pExtraField;
    m_pExtraField.Allocate(extra.GetSize() + 4 + uLength);
    if (extra.GetSize() > 0)
        memcpy(m_pExtraField, extra, extra.GetSize());
    char* p = m_pExtraField + extra.GetSize();
    WriteWord(p, uTag);
    WriteWord(p + 2, uLength);
    if (uLength > 0)
        memcpy(p + 4, pData, uLength);
}

bool CZipFileHeader::EndsWithSeparator() const
{
    DWORD uSize = m_pszFileName.GetSize();
    return uSize > 0 && (m_pszFileName[uSize - 1] == '\\' || m_pszFileName[uSize - 1] == '/');
}

DWORD CZipFileHeader::GetHostAttributes() const
{
    int iSystem = GetSystemCompatibility();
    // Zero attributes say nothing about the kind of entry, so a name that ends in a separator
    // marks a folder, as it does when the system is unknown.
    bool bDefault = !ZipCompatibility::IsPlatformSupported(iSystem) || m_uExternalAttr == 0;
    if (bDefault && EndsWithSeparator())
        return ZipPlatform::dwDefaultDirAttributes;
    if (!ZipCompatibility::IsPlatformSupported(iSystem))
        return ZipPlatform::dwDefaultFileAttributes;
    return ZipCompatibility::ConvertToSystem(m_uExternalAttr, iSystem, ZipPlatform::iSystemID);
}

void CZipFileHeader::SetHostAttributes(DWORD uAttr)
{
    // The value is encoded for the system set at this moment, so SetSystemCompatibility has to
    // come first.
    m_uExternalAttr = ZipCompatibility::ConvertToSystem(uAttr, ZipPlatform::iSystemID, GetSystemCompatibility());
}

CString CZipFileHeader::GetFileName() const
{
    return CString(m_pszFileName.GetBuffer(), (int)m_pszFileName.GetSize());
}

void CZipFileHeader::SetFileName(LPCSTR lpszFileName)
{
    DWORD uSize = lpszFileName != nullptr ? (DWORD)strlen(lpszFileName) : 0;
    m_pszFileName.Allocate(uSize);
    if (uSize > 0)
        memcpy(m_pszFileName, lpszFileName, uSize);
}

// Run the reading pass once per name: a second one would put an MS-DOS name through the code page
// change again.
void CZipFileHeader::ConvertName(bool bReading)
{
    DWORD uSize = m_pszFileName.GetSize();
    char* p = m_pszFileName;
    bool bDos = GetSystemCompatibility() == ZipCompatibility::zcDosFat;
    if (!bReading && bDos)
        ZipPlatform::AnsiOem(p, uSize, true);
    // The steps are mirrored: writing changes the code page and then the separators, reading the
    // separators and then the code page. Either way this loop sees an MS-DOS name in its OEM
    // bytes.
    for (DWORD i = 0; i < uSize; ++i) {
        if (bReading && p[i] == '/')
            p[i] = '\\';
        else if (!bReading && p[i] == '\\')
            p[i] = '/';
    }
    if (bReading && bDos)
        ZipPlatform::AnsiOem(p, uSize, false);
}
