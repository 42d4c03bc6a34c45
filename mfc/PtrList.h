// CPtrList: a linked list of untyped pointers. Neither owned nor serialised: an address means
// nothing in a file.
#pragma once

#include "mfc/List.h"

class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
