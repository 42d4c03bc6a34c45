// CPtrArray: an array of untyped pointers. Neither owned nor serialised: an address means nothing
// in a file.
#pragma once

#include "mfc/Array.h"

class CPtrArray : public CArray<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
