// CStringList: a linked list of strings, serialised as the count and then each string from head
// to tail.
#pragma once

#include "mfc/List.h"
#include "mfc/String.h"

class CStringList : public CList<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
