/*
 * Writes an owning object array to an archive, or reads one back through a reader that holds the
 * objects until all have arrived.
 */
#include "engine/OwnedArrayStream.h"

#include "mfc/OwnedObjectReader.h"

void SerializeOwnedArray(CArchive& ar, COwnedObArray& array, const CRuntimeClass* pElementClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)array.GetSize());
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            ar.WriteObject(array.GetAt(i));
        return;
    }
    COwnedObjectReader reader(ar, pElementClass);
    reader.ReadArray();
    reader.TakeAll(array);
}
