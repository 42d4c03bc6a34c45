// CUIntArray: an array of UINTs. Not serialised, as the stored formats never hold one.
#pragma once

#include "mfc/Array.h"

class CUIntArray : public CArray<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
