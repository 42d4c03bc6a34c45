// CMapPtrToPtr: a map from pointers to pointers, hashed by the address shifted right by 4.
// Neither owned nor serialised: an address means nothing in a file.
#pragma once

#include "mfc/Map.h"

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
