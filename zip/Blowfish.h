// CBlowfish: the Blowfish block cipher (16 rounds, ECB) over byte buffers, keyed by a text. Each
// 8-byte block is read as two little-endian 32-bit words, so results differ from test vectors
// that read blocks big-endian; stored .bf0 entries and trailer passwords depend on this order.
#pragma once

#include "zip/BlowfishKey.h"

#include <memory>

class CBlowfish : public CBlowfishKey
{
public:
    // An empty key leaves the cipher without tables: Encrypt and Decrypt then do nothing and give 0.
    explicit CBlowfish(LPCSTR lpszKey);
    ~CBlowfish() override;

    bool IsKeyed() const { return m_pP != nullptr; }

    // Copies in to out (when they differ), pads with zero bytes to a multiple of 8 and enciphers
    // every block in place. Returns the padded length; out must hold that many bytes.
    UINT Encrypt(const BYTE* pIn, UINT uLength, BYTE* pOut);
    // Copies in to out and deciphers (length + 7) / 8 blocks; both buffers hold whole blocks.
    UINT Decrypt(const BYTE* pIn, UINT uLength, BYTE* pOut);

    static UINT PaddedLength(UINT n) { return (n + 7) & ~7u; }

private:
    DWORD F(DWORD x) const;
    void Rounds(DWORD& xl, DWORD& xr, bool bDecipher) const;
    // An 8-byte block as two little-endian words, enciphered or deciphered in place.
    void Block(BYTE* pBlock, bool bDecipher) const;
    void Schedule();

    std::unique_ptr<DWORD[]> m_pP;   // 18 words
    std::unique_ptr<DWORD[]> m_pS;   // 4 x 256 words
};
