// CBase64Coder: the base64 transfer encoding of mail (RFC 2045 alphabet, "=" padding, no line
// breaks). The single steps are virtual so that the mail client's coders can change them.
#pragma once

#include "mfc/Afx.h"

#include <vector>

class CBase64Coder
{
public:
    CBase64Coder() = default;
    virtual ~CBase64Coder() = default;
    CBase64Coder(const CBase64Coder&) = delete;
    CBase64Coder& operator=(const CBase64Coder&) = delete;

    // FALSE, with an empty output, when memory runs out or the result would pass 4 GB.
    virtual BOOL Encode(const BYTE* pData, UINT nLength);
    BOOL EncodeString(LPCSTR pszText);
    // Characters outside the alphabet (line breaks and "=" among them) are skipped. FALSE also
    // when a single character is left at the end, which holds no whole byte; the bytes decoded
    // before it are the output.
    virtual BOOL Decode(LPCSTR pszData, UINT nLength);
    BOOL DecodeString(LPCSTR pszText);

    // The encoded text or the decoded bytes, followed by a zero byte.
    virtual LPCSTR GetOutput() const;
    virtual UINT GetOutputLength() const { return m_nOutputLength; }
    UINT GetInputLength() const { return m_nInputLength; }

protected:
    // Room for nLength bytes and a zero after them, in steps of 4096 bytes, all zero; the length
    // in use becomes 0.
    virtual BOOL AllocInput(UINT nLength);
    virtual BOOL AllocOutput(UINT nLength);
    virtual BOOL SetInput(const BYTE* pData, UINT nLength);
    // One to three bytes into four characters, padded with "=".
    virtual void EncodeGroup(const BYTE* pIn, UINT nCount, char* pOut);
    // Two to four characters of the alphabet into one to three bytes (nCount - 1).
    virtual void DecodeGroup(const char* pIn, UINT nCount, BYTE* pOut);
    virtual BOOL IsBadChar(char ch) const;

    std::vector<BYTE> m_input;
    UINT m_nInputLength = 0;
    std::vector<BYTE> m_output;
    UINT m_nOutputLength = 0;

private:
    static BOOL Alloc(std::vector<BYTE>& buffer, UINT nLength);
    void ClearOutput();
};
