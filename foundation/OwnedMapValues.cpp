/*
 * Deletes the values during the walk, then drops the entries still pointing at them.
 */
#include "foundation/OwnedMapValues.h"

void DeleteMapValues(CMapStringToOb& map)
{
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString strKey;
        CObject* pValue = nullptr;
        map.GetNextAssoc(pos, strKey, pValue);
        delete pValue;
    }
    map.RemoveAll();
}
