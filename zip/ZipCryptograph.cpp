#include "zip/ZipCryptograph.h"

#include "zip/ZipAutoBuffer.h"

#include <random>

#include <zlib.h>

namespace {

DWORD CrcStep(DWORD uCrc, BYTE c)
{
    static const z_crc_t* s_table = get_crc_table();
    return (DWORD)s_table[(uCrc ^ c) & 0xFF] ^ (uCrc >> 8);
}

}  // namespace

void CZipCryptograph::InitKeys(const CZipAutoBuffer& password)
{
    m_keys[0] = 0x12345678;
    m_keys[1] = 0x23456789;
    m_keys[2] = 0x34567890;
    for (DWORD i = 0; i < password.GetSize(); ++i)
        UpdateKeys((BYTE)password[i]);
}

bool CZipCryptograph::CheckHeader(char* pHeader, BYTE uCheck)
{
    Decode(pHeader, headerSize);
    return (BYTE)pHeader[headerSize - 1] == uCheck;
}

void CZipCryptograph::MakeHeader(char* pHeader, WORD uModTime)
{
    // Each entry's header starts with bytes of its own: entries sharing them would be enciphered
    // by the same stream. The generator is seeded once per thread from the system's random source,
    // so that an entry costs no system call.
    thread_local std::mt19937 generator = [] {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
        return std::mt19937(seed);
    }();
    for (int i = 0; i < headerSize - 2; ++i)
        pHeader[i] = (char)(BYTE)(generator() >> 24);
    pHeader[headerSize - 2] = (char)(BYTE)uModTime;
    pHeader[headerSize - 1] = (char)(BYTE)(uModTime >> 8);
    Encode(pHeader, headerSize);
}

BYTE CZipCryptograph::StreamByte() const
{
    DWORD t = (m_keys[2] & 0xFFFF) | 2;
    return (BYTE)((t * (t ^ 1)) >> 8);
}

void CZipCryptograph::UpdateKeys(BYTE c)
{
    m_keys[0] = CrcStep(m_keys[0], c);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813 + 1;
    m_keys[2] = CrcStep(m_keys[2], (BYTE)(m_keys[1] >> 24));
}

void CZipCryptograph::Decode(char* pBuffer, DWORD uSize)
{
    for (DWORD i = 0; i < uSize; ++i) {
        BYTE c = (BYTE)(pBuffer[i] ^ StreamByte());
        UpdateKeys(c);
        pBuffer[i] = (char)c;
    }
}

void CZipCryptograph::Encode(char* pBuffer, DWORD uSize)
{
    for (DWORD i = 0; i < uSize; ++i) {
        BYTE t = StreamByte();
        UpdateKeys((BYTE)pBuffer[i]);
        pBuffer[i] = (char)(pBuffer[i] ^ t);
    }
}
