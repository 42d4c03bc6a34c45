// CByteArray: an array of bytes, serialised as the count and then the raw bytes.
#pragma once

#include "mfc/Array.h"

class CByteArray : public CArray<BYTE, BYTE>
{
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
};
