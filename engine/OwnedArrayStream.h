// Storing and loading an owning object array whose elements must all be of one class. The
// stream form is that of any object array (count, then each object with its class tag); loading
// goes through COwnedObjectReader, so null elements, elements of another class and an object
// that an owner of the same stream has taken already are refused (CArchiveException).
#pragma once

#include "foundation/OwnedObArray.h"
#include "mfc/Archive.h"

// Loading appends to the array, and only a stream read whole: after a failure the array is as
// it was and every object read is deleted.
void SerializeOwnedArray(CArchive& ar, COwnedObArray& array, const CRuntimeClass* pElementClass);
