// CMapStringToPtr: a map from strings to untyped pointers. Neither owned nor serialised: an
// address means nothing in a file.
#pragma once

#include "mfc/Map.h"

class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
