// CZipCryptograph: the traditional PKWARE zip encryption: three keys updated with the CRC-32
// table, a stream byte taken from the keys before each update, and a 12-byte header in front of
// every encrypted entry whose last byte lets a wrong password be recognised.
#pragma once

#include "mfc/Afx.h"

class CZipAutoBuffer;

class CZipCryptograph
{
public:
    enum { headerSize = 12 };

    void InitKeys(const CZipAutoBuffer& password);
    // Deciphers the encryption header in place (after InitKeys); true when its last byte is uCheck.
    bool CheckHeader(char* pHeader, BYTE uCheck);
    // The enciphered 12-byte header of a new entry (after InitKeys): ten random bytes, then the
    // entry's DOS time, whose high byte a reader checks.
    void MakeHeader(char* pHeader, WORD uModTime);
    void Decode(char* pBuffer, DWORD uSize);
    void Encode(char* pBuffer, DWORD uSize);

private:
    BYTE StreamByte() const;
    void UpdateKeys(BYTE c);

    DWORD m_keys[3] = {};
};
