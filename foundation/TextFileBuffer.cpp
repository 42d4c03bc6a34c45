/*
 * Holds one file's text as bytes in a WCHAR buffer and works on it there. Load fills the buffer,
 * strips the mark and settles the encoding, which decides what Convert, ReplaceAndSave and GetText
 * do with it. Convert fills a second buffer, the one SaveRaw writes, while ReplaceAndSave works on
 * the loaded text and writes to the path Load remembered. Exceptions from file access or
 * allocation while loading, converting or replacing end as a FALSE result.
 */
#include "foundation/TextFileBuffer.h"

#include "foundation/WideString.h"
#include "mfc/File.h"

#include <algorithm>
#include <exception>
#include <limits.h>
#include <string.h>

namespace {

const BYTE kLittleEndianMark[2] = {0xFF, 0xFE};

// Room for nBytes bytes followed by at least two zero bytes, all zero.
void AllocateZeroed(std::vector<WCHAR>& buffer, DWORD nBytes)
{
    // Rounds up to whole characters and adds one: 4 bytes take 3 characters (2 zero bytes left
    // over), 5 bytes take 4 (3 left over). Widening first keeps the sum from wrapping at the
    // largest DWORD.
    buffer.assign(((size_t)nBytes + 1) / 2 + 1, 0);
}

// Creates or replaces the file with the head followed by the data.
BOOL WriteWholeFile(LPCSTR pszPath, const void* pHead, UINT nHead, const void* pData, DWORD nData)
{
    try {
        CFile file(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        if (nHead > 0)
            file.Write(pHead, nHead);
        if (nData > 0)
            file.Write(pData, nData);
        // Closing inside the try turns an exception raised here into FALSE as well.
        file.Close();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

}  // namespace

void CTextFileBuffer::Reset()
{
    // The encoding goes back to unknown, which makes Convert, ReplaceAndSave and GetText refuse
    // until a Load succeeds.
    m_text.clear();
    m_nTextLength = 0;
    m_converted.clear();
    m_nConvertedLength = 0;
    m_nEncoding = encodingUnknown;
    m_bDefaultCharUsed = FALSE;
    m_strFileName.Empty();
}

BOOL CTextFileBuffer::Load(LPCSTR pszPath)
{
    Reset();
    try {
        CFile file;
        if (!file.Open(pszPath, CFile::modeRead | CFile::shareExclusive))
            return FALSE;
        ULONGLONG nSize = file.GetLength();
        // Lengths are kept in a DWORD, so a larger size would be cut by the casts below.
        if (nSize > 0xFFFFFFFFull)
            return FALSE;
        AllocateZeroed(m_text, (DWORD)nSize);
        BYTE* p = GetBytes();
        DWORD nRead = 0;
        while (nRead < (DWORD)nSize) {
            UINT n = file.Read(p + nRead, (UINT)((DWORD)nSize - nRead));
            // The file ended before its reported size; the text is then what was read, with zeros
            // behind it.
            if (n == 0)
                break;
            nRead += n;
        }
        m_nTextLength = nRead;
    } catch (CException* e) {
        e->Delete();
        Reset();
        return FALSE;
    } catch (const std::exception&) {
        Reset();
        return FALSE;
    }

    BYTE* p = GetBytes();
    bool bLittleEndian = m_nTextLength >= 2 && p[0] == 0xFF && p[1] == 0xFE;
    bool bBigEndian = m_nTextLength >= 2 && p[0] == 0xFE && p[1] == 0xFF;
    m_nEncoding = encodingAnsi;
    if (bLittleEndian || bBigEndian) {
        m_nEncoding = encodingUnicode;
        m_nTextLength -= 2;
        // The ranges overlap, hence memmove. Afterwards the last two old bytes still stand behind
        // the text and are zeroed to restore the terminator: FF FE 41 00 becomes 41 00 00 00 with
        // length 2.
        memmove(p, p + 2, m_nTextLength);
        p[m_nTextLength] = 0;
        p[m_nTextLength + 1] = 0;
        if (bBigEndian) {
            // Swaps whole pairs only; an odd last byte stays as it is.
            for (DWORD i = 0; i + 1 < m_nTextLength; i += 2)
                std::swap(p[i], p[i + 1]);
        }
    }
    m_strFileName = pszPath;
    return TRUE;
}

BOOL CTextFileBuffer::Convert()
{
    m_converted.clear();
    m_nConvertedLength = 0;
    m_bDefaultCharUsed = FALSE;
    try {
        if (m_nEncoding == encodingUnicode) {
            // Counts whole characters, so an odd last byte is not converted.
            int nChars = (int)GetCharCount();
            BOOL bUsed = FALSE;
            int nBytes = nChars == 0 ? 0
                                     : ::WideCharToMultiByte(CP_ACP, 0, m_text.data(), nChars, nullptr, 0, "?", &bUsed);
            if (nChars > 0 && nBytes <= 0)
                return FALSE;
            AllocateZeroed(m_converted, (DWORD)nBytes);
            if (nBytes > 0)
                ::WideCharToMultiByte(CP_ACP, 0, m_text.data(), nChars, reinterpret_cast<LPSTR>(m_converted.data()),
                                      nBytes, "?", &bUsed);
            m_bDefaultCharUsed = bUsed;
            m_nConvertedLength = (DWORD)nBytes;
            return TRUE;
        }
        if (m_nEncoding == encodingAnsi) {
            // The system call takes its length as an int.
            if (m_nTextLength > INT_MAX)
                return FALSE;
            LPCSTR pszText = reinterpret_cast<LPCSTR>(m_text.data());
            int nBytes = (int)m_nTextLength;
            int nChars = nBytes == 0 ? 0 : ::MultiByteToWideChar(CP_ACP, 0, pszText, nBytes, nullptr, 0);
            if (nBytes > 0 && nChars <= 0)
                return FALSE;
            // The extra character is the terminator. It also leaves the buffer non-empty for an
            // empty text, which is how SaveRaw tells a conversion of nothing from no conversion.
            m_converted.assign((size_t)nChars + 1, 0);
            if (nChars > 0)
                ::MultiByteToWideChar(CP_ACP, 0, pszText, nBytes, m_converted.data(), nChars);
            m_nConvertedLength = (DWORD)nChars * 2;
            return TRUE;
        }
    } catch (const std::exception&) {
        m_converted.clear();
    }
    return FALSE;
}

LPCSTR CTextFileBuffer::SaveRaw(LPCSTR pszPath)
{
    if (m_converted.empty())
        return nullptr;
    return WriteWholeFile(pszPath, nullptr, 0, m_converted.data(), m_nConvertedLength) ? pszPath : nullptr;
}

BOOL CTextFileBuffer::ReplaceAndSave(LPCSTR pszFind, LPCSTR pszReplacement)
{
    if (m_nEncoding != encodingUnicode || pszFind == nullptr || *pszFind == '\0')
        return FALSE;
    // The needle is built only for its length in UTF-16 characters, the distance to skip after a
    // hit; Find converts pszFind itself.
    CWideString needle;
    needle.Append(pszFind);
    if (needle.IsEmpty())
        return FALSE;
    try {
        CWideString text(m_text.data(), GetCharCount());
        int nHit = text.Find(pszFind, 0);
        if (nHit < 0)
            return TRUE;
        CWideString result;
        UINT nFrom = 0;
        while (nHit >= 0) {
            result.Append(text.Mid(nFrom, (UINT)nHit - nFrom));
            result.Append(pszReplacement);
            // The search goes on behind the hit in the source text, so replacements are not
            // searched again: "a" by "aa" turns "aba" into "aabaa" and ends.
            nFrom = (UINT)nHit + needle.GetLength();
            nHit = text.Find(pszFind, nFrom);
        }
        result.Append(text.Mid(nFrom));

        // A dangling odd byte after the last character stays where it was: at the end.
        DWORD nBytes = result.GetLength() * 2 + (m_nTextLength & 1);
        std::vector<WCHAR> newText;
        AllocateZeroed(newText, nBytes);
        memcpy(newText.data(), result.GetBuffer(), result.GetLength() * 2);
        if (m_nTextLength & 1)
            reinterpret_cast<BYTE*>(newText.data())[nBytes - 1] = GetBytes()[m_nTextLength - 1];
        if (!WriteWholeFile(m_strFileName, kLittleEndianMark, sizeof(kLittleEndianMark), newText.data(), nBytes))
            return FALSE;
        // Swapped only after the write succeeded, so a failed one leaves the text in memory as it
        // was.
        m_text.swap(newText);
        m_nTextLength = nBytes;
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}

BOOL CTextFileBuffer::GetText(CString& strText) const
{
    strText.Empty();
    if (m_nEncoding == encodingUnicode) {
        CWideString text(m_text.data(), GetCharCount());
        // The pointer belongs to the local text, so strText must take its copy before this block
        // ends.
        strText = text.GetAnsi();
        return TRUE;
    }
    if (m_nEncoding == encodingAnsi) {
        strText = CString(reinterpret_cast<LPCSTR>(m_text.data()), (int)m_nTextLength);
        return TRUE;
    }
    return FALSE;
}
