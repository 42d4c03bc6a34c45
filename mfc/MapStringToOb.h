// CMapStringToOb: a map from strings to object pointers, serialised as the count and then each
// pair in walk order: the key string, then the object with WriteObject. The objects are not
// owned: the caller deletes them, also the old object of a key that loading gives a new one.
#pragma once

#include "mfc/Map.h"

class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
