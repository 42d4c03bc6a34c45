// Storing and loading an owning object array whose elements must all be of one class. The
// stream form is that of any object array (count, then each object with its class tag); loading
// refuses null elements, elements of another class and an object referred to twice, any of which
// would leave the array holding a pointer it must not own or delete.
#pragma once

#include "foundation/OwnedObArray.h"
#include "mfc/Archive.h"

#include <vector>

// Loading appends to the array; what was read before a failure stays in it.
void SerializeOwnedArray(CArchive& ar, COwnedObArray& array, const CRuntimeClass* pElementClass);

// After loading several owning arrays from one stream: an object that a back-reference put into
// two places is taken out of its later place (without being deleted) and the load is refused
// with CArchiveException::badIndex.
void CheckDistinctElements(const std::vector<COwnedObArray*>& arrays);
