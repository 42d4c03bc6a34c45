// CWordArray: an array of WORDs, serialised as the count and then the raw little-endian words.
#pragma once

#include "mfc/Array.h"

class CWordArray : public CArray<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
};
