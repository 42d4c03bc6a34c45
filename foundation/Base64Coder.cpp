/*
 * Converts between bytes and base64 text, holding the source and the result in two buffers of the
 * object. Encoding and decoding take the same path: the old result is cleared, the source is
 * copied into the input buffer, an output buffer is sized for the largest possible result, and
 * groups are converted one after another while the output length grows. Both buffers end in at
 * least one zero byte, so encoded text can be read as a C string.
 */
#include "foundation/Base64Coder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const UINT BUFFER_STEP = 4096;

// Value of each character of the alphabet, -1 for every other byte; built once per process.
const std::array<signed char, 256>& DecodeTable()
{
    static const std::array<signed char, 256> table = [] {
        std::array<signed char, 256> values;
        values.fill(-1);
        for (int i = 0; i < 64; ++i)
            values[(BYTE)ALPHABET[i]] = (signed char)i;
        return values;
    }();
    return table;
}

}  // namespace

BOOL CBase64Coder::Alloc(std::vector<BYTE>& buffer, UINT nLength)
{
    // Rounds up to a step strictly above nLength, so a zero byte always follows the data: 4095
    // gives 4096, but 4096 gives 8192. The sum is 64-bit because it could pass the UINT range.
    const ULONGLONG size = ((ULONGLONG)nLength / BUFFER_STEP + 1) * BUFFER_STEP;
    try {
        if (size > buffer.max_size())
            throw std::length_error("base64 buffer");
        if (size > buffer.size())
            buffer.assign((size_t)size, 0);
        else
            std::fill(buffer.begin(), buffer.end(), 0);
    } catch (const std::exception&) {
        // Swapping with an empty vector really frees the memory, and GetOutput then gives "".
        std::vector<BYTE>().swap(buffer);
        return FALSE;
    }
    return TRUE;
}

BOOL CBase64Coder::AllocInput(UINT nLength)
{
    m_nInputLength = 0;
    return Alloc(m_input, nLength);
}

BOOL CBase64Coder::AllocOutput(UINT nLength)
{
    m_nOutputLength = 0;
    return Alloc(m_output, nLength);
}

void CBase64Coder::ClearOutput()
{
    m_nOutputLength = 0;
    if (!m_output.empty())
        m_output[0] = 0;
}

BOOL CBase64Coder::SetInput(const BYTE* pData, UINT nLength)
{
    if (!AllocInput(nLength))
        return FALSE;
    // With no data the pointer may be null, which memcpy does not allow even for a length of 0.
    if (nLength > 0)
        memcpy(m_input.data(), pData, nLength);
    m_nInputLength = nLength;
    return TRUE;
}

void CBase64Coder::EncodeGroup(const BYTE* pIn, UINT nCount, char* pOut)
{
    // The single byte 0x4D gives bits 0x4D0000, so the indexes are 19 and 16 and the text is
    // "TQ==".
    const UINT32 bits = ((UINT32)pIn[0] << 16) | (nCount > 1 ? (UINT32)pIn[1] << 8 : 0) | (nCount > 2 ? pIn[2] : 0);
    pOut[0] = ALPHABET[(bits >> 18) & 63];
    pOut[1] = ALPHABET[(bits >> 12) & 63];
    pOut[2] = nCount > 1 ? ALPHABET[(bits >> 6) & 63] : '=';
    pOut[3] = nCount > 2 ? ALPHABET[bits & 63] : '=';
}

// Needs nCount of 2 to 4 and writes nCount - 1 bytes; "QQ" gives the one byte 0x41.
void CBase64Coder::DecodeGroup(const char* pIn, UINT nCount, BYTE* pOut)
{
    UINT32 bits = 0;
    for (UINT i = 0; i < 4; ++i)
        bits = (bits << 6) | (i < nCount ? (UINT32)DecodeTable()[(BYTE)pIn[i]] & 63 : 0);
    pOut[0] = (BYTE)(bits >> 16);
    if (nCount > 2)
        pOut[1] = (BYTE)(bits >> 8);
    if (nCount > 3)
        pOut[2] = (BYTE)bits;
}

BOOL CBase64Coder::IsBadChar(char ch) const
{
    return DecodeTable()[(BYTE)ch] < 0;
}

BOOL CBase64Coder::Encode(const BYTE* pData, UINT nLength)
{
    ClearOutput();
    // Four characters for each started group of three: 5 bytes give 8.
    const ULONGLONG encoded = ((ULONGLONG)nLength + 2) / 3 * 4;
    if (encoded > 0xFFFFFFFFULL - BUFFER_STEP || !SetInput(pData, nLength) || !AllocOutput((UINT)encoded))
        return FALSE;
    char* out = reinterpret_cast<char*>(m_output.data());
    for (UINT i = 0; i < m_nInputLength; i += 3) {
        EncodeGroup(&m_input[i], std::min(3U, m_nInputLength - i), out + m_nOutputLength);
        m_nOutputLength += 4;
    }
    return TRUE;
}

BOOL CBase64Coder::EncodeString(LPCSTR pszText)
{
    const char* text = pszText != nullptr ? pszText : "";
    return Encode(reinterpret_cast<const BYTE*>(text), (UINT)strlen(text));
}

BOOL CBase64Coder::Decode(LPCSTR pszData, UINT nLength)
{
    ClearOutput();
    // Each four characters give three bytes, a last group of two or three at most two.
    if (!SetInput(reinterpret_cast<const BYTE*>(pszData), nLength) || !AllocOutput(nLength / 4 * 3 + 2))
        return FALSE;
    char group[4];
    UINT nGroup = 0;
    for (UINT i = 0; i < m_nInputLength; ++i) {
        const char ch = (char)m_input[i];
        // Padding, blanks and line breaks are all skipped here, so "=" does not end the data and
        // may be absent.
        if (IsBadChar(ch))
            continue;
        group[nGroup++] = ch;
        if (nGroup == 4) {
            DecodeGroup(group, 4, &m_output[m_nOutputLength]);
            m_nOutputLength += 3;
            nGroup = 0;
        }
    }
    if (nGroup >= 2) {
        DecodeGroup(group, nGroup, &m_output[m_nOutputLength]);
        m_nOutputLength += nGroup - 1;
    }
    // A single left-over character holds only 6 bits, too few for a byte: the result is FALSE,
    // though the bytes of the full groups stay in the output.
    return nGroup != 1;
}

BOOL CBase64Coder::DecodeString(LPCSTR pszText)
{
    const char* text = pszText != nullptr ? pszText : "";
    return Decode(text, (UINT)strlen(text));
}

// The pointer goes into the object's own buffer, so it holds only until the next encoding or
// decoding. Decoded bytes may include zeros; their count is m_nOutputLength, not the string
// length.
LPCSTR CBase64Coder::GetOutput() const
{
    return m_output.empty() ? "" : reinterpret_cast<LPCSTR>(m_output.data());
}
