// CObArray: an array of object pointers, serialised as the count and then each object with
// WriteObject. The objects are not owned: removing elements, destroying the array or loading
// into it (which replaces the pointers held) leaves them alone, and the caller deletes them.
#pragma once

#include "mfc/Array.h"

class CObArray : public CArray<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
};
