/*
 * Derives the Blowfish tables from the text key and runs buffers through them block by block. The
 * constructor calls Schedule once for a non-empty key; after that Encrypt and Decrypt only read
 * the tables, through Block, Rounds and F. Blocks do not depend on each other, so data may come in
 * pieces if each but the last is a multiple of 8 bytes.
 */
#include "zip/Blowfish.h"

#include "zip/BlowfishTables.h"
#include "zip/ZipBytes.h"

#include <string.h>
#include <utility>

namespace {

const int s_rounds = 16;

}  // namespace

CBlowfish::CBlowfish(LPCSTR lpszKey) : CBlowfishKey(lpszKey)
{
    if (GetKeyLength() > 0)
        Schedule();
}

CBlowfish::~CBlowfish()
{
    if (m_pP)
        memset(m_pP.get(), 0, (s_rounds + 2) * sizeof(DWORD));
    if (m_pS)
        memset(m_pS.get(), 0, 4 * 256 * sizeof(DWORD));
}

void CBlowfish::Schedule()
{
    m_pP.reset(new DWORD[s_rounds + 2]);
    m_pS.reset(new DWORD[4 * 256]);
    memcpy(m_pS.get(), g_blowfishInitS, 4 * 256 * sizeof(DWORD));

    const BYTE* pKey = reinterpret_cast<const BYTE*>(GetKey());
    UINT uKeyLength = GetKeyLength();
    UINT j = 0;
    // The 18 words take 72 key bytes, the first byte highest, and a shorter key wraps round: "abc"
    // gives "abca", "bcab", "cabc". The modulo needs a key that is not empty.
    for (int i = 0; i < s_rounds + 2; ++i) {
        DWORD data = 0;
        for (int k = 0; k < 4; ++k) {
            data = (data << 8) | pKey[j];
            j = (j + 1) % uKeyLength;
        }
        m_pP[i] = g_blowfishInitP[i] ^ data;
    }

    DWORD xl = 0, xr = 0;
    // xl and xr carry over from run to run, and each run already uses the words replaced before
    // it, so neither the order nor the two loops can be changed.
    for (int i = 0; i < s_rounds + 2; i += 2) {
        Rounds(xl, xr, false);
        m_pP[i] = xl;
        m_pP[i + 1] = xr;
    }
    for (int i = 0; i < 4 * 256; i += 2) {
        Rounds(xl, xr, false);
        m_pS[i] = xl;
        m_pS[i + 1] = xr;
    }
}

DWORD CBlowfish::F(DWORD x) const
{
    const DWORD* s = m_pS.get();
    DWORD a = (x >> 24) & 0xFF, b = (x >> 16) & 0xFF, c = (x >> 8) & 0xFF, d = x & 0xFF;
    return ((s[a] + s[256 + b]) ^ s[512 + c]) + s[768 + d];
}

void CBlowfish::Rounds(DWORD& xl, DWORD& xr, bool bDecipher) const
{
    // Deciphering runs the P-array backwards.
    auto p = [this, bDecipher](int i) { return m_pP[bDecipher ? s_rounds + 1 - i : i]; };
    DWORD l = xl, r = xr;
    for (int i = 0; i < s_rounds; ++i) {
        l ^= p(i);
        r ^= F(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round.
    std::swap(l, r);
    xr = r ^ p(s_rounds);
    xl = l ^ p(s_rounds + 1);
}

void CBlowfish::Block(BYTE* pBlock, bool bDecipher) const
{
    DWORD l = ZipBytes::ReadDword(pBlock), r = ZipBytes::ReadDword(pBlock + 4);
    Rounds(l, r, bDecipher);
    ZipBytes::WriteDword(pBlock, l);
    ZipBytes::WriteDword(pBlock + 4, r);
}

UINT CBlowfish::Encrypt(const BYTE* pIn, UINT uLength, BYTE* pOut)
{
    if (!IsKeyed())
        return 0;
    UINT uPadded = PaddedLength(uLength);
    if (pIn != pOut)
        memmove(pOut, pIn, uLength);
    // 13 bytes become 16 with three zeros. The real length is not stored, so the caller has to
    // keep it.
    memset(pOut + uLength, 0, uPadded - uLength);
    for (UINT i = 0; i < uPadded; i += 8)
        Block(pOut + i, false);
    return uPadded;
}

UINT CBlowfish::Decrypt(const BYTE* pIn, UINT uLength, BYTE* pOut)
{
    if (!IsKeyed())
        return 0;
    UINT uPadded = PaddedLength(uLength);
    if (pIn != pOut)
        memmove(pOut, pIn, uPadded);
    for (UINT i = 0; i < uPadded; i += 8)
        Block(pOut + i, true);
    // For 13 bytes, 16 are written but 13 returned: the rest is padding.
    return uLength;
}
