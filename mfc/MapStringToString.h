// CMapStringToString: a map from strings to strings, serialised as the count and then each pair
// in walk order: the key string, then the value string.
#pragma once

#include "mfc/Map.h"

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
