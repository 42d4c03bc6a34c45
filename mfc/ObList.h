// CObList: a linked list of object pointers, serialised as the count and then each object with
// WriteObject from head to tail. The objects are not owned: the caller deletes them.
#pragma once

#include "mfc/List.h"

class CObList : public CList<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
