// CDWordArray: an array of DWORDs, serialised as the count and then the raw little-endian dwords.
#pragma once

#include "mfc/Array.h"

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
