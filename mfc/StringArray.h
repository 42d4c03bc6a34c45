// CStringArray: an array of strings, serialised as the count and then each string.
#pragma once

#include "mfc/Array.h"
#include "mfc/String.h"

class CStringArray : public CArray<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};
