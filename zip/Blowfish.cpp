#include "zip/Blowfish.h"

#include "zip/BlowfishTables.h"

#include <string.h>

namespace {

const int s_rounds = 16;

DWORD ReadLittleEndian(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

void WriteLittleEndian(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
    p[2] = (BYTE)(v >> 16);
    p[3] = (BYTE)(v >> 24);
}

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
    for (int i = 0; i < s_rounds + 2; ++i) {
        DWORD data = 0;
        for (int k = 0; k < 4; ++k) {
            data = (data << 8) | pKey[j];
            j = (j + 1) % uKeyLength;
        }
        m_pP[i] = g_blowfishInitP[i] ^ data;
    }

    DWORD xl = 0, xr = 0;
    for (int i = 0; i < s_rounds + 2; i += 2) {
        EncipherWords(xl, xr);
        m_pP[i] = xl;
        m_pP[i + 1] = xr;
    }
    for (int i = 0; i < 4 * 256; i += 2) {
        EncipherWords(xl, xr);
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

void CBlowfish::EncipherWords(DWORD& xl, DWORD& xr) const
{
    DWORD l = xl, r = xr;
    for (int i = 0; i < s_rounds; ++i) {
        l ^= m_pP[i];
        r ^= F(l);
        DWORD t = l;
        l = r;
        r = t;
    }
    DWORD t = l;
    l = r;
    r = t;
    r ^= m_pP[s_rounds];
    l ^= m_pP[s_rounds + 1];
    xl = l;
    xr = r;
}

void CBlowfish::DecipherWords(DWORD& xl, DWORD& xr) const
{
    DWORD l = xl, r = xr;
    for (int i = s_rounds + 1; i > 1; --i) {
        l ^= m_pP[i];
        r ^= F(l);
        DWORD t = l;
        l = r;
        r = t;
    }
    DWORD t = l;
    l = r;
    r = t;
    r ^= m_pP[1];
    l ^= m_pP[0];
    xl = l;
    xr = r;
}

void CBlowfish::EncipherBlock(BYTE* pBlock) const
{
    DWORD l = ReadLittleEndian(pBlock), r = ReadLittleEndian(pBlock + 4);
    EncipherWords(l, r);
    WriteLittleEndian(pBlock, l);
    WriteLittleEndian(pBlock + 4, r);
}

void CBlowfish::DecipherBlock(BYTE* pBlock) const
{
    DWORD l = ReadLittleEndian(pBlock), r = ReadLittleEndian(pBlock + 4);
    DecipherWords(l, r);
    WriteLittleEndian(pBlock, l);
    WriteLittleEndian(pBlock + 4, r);
}

UINT CBlowfish::Encrypt(const BYTE* pIn, UINT uLength, BYTE* pOut)
{
    if (!IsKeyed())
        return 0;
    UINT uPadded = PaddedLength(uLength);
    if (pIn != pOut)
        memmove(pOut, pIn, uLength);
    memset(pOut + uLength, 0, uPadded - uLength);
    for (UINT i = 0; i < uPadded; i += 8)
        EncipherBlock(pOut + i);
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
        DecipherBlock(pOut + i);
    return uLength;
}
