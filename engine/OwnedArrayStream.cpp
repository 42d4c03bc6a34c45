#include "engine/OwnedArrayStream.h"

#include "mfc/ArchiveException.h"

#include <unordered_set>

void SerializeOwnedArray(CArchive& ar, COwnedObArray& array, const CRuntimeClass* pElementClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)array.GetSize());
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            ar.WriteObject(array.GetAt(i));
        return;
    }
    DWORD nCount = ar.ReadCount();
    std::unordered_set<CObject*> seen;
    for (DWORD i = 0; i < nCount; ++i) {
        CObject* pObject = ar.ReadObject(pElementClass);
        if (pObject == nullptr)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        if (!seen.insert(pObject).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        array.Add(pObject);
    }
}

void CheckDistinctElements(const std::vector<COwnedObArray*>& arrays)
{
    std::unordered_set<CObject*> seen;
    for (COwnedObArray* pArray : arrays) {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
            if (seen.insert(pArray->GetAt(i)).second)
                continue;
            pArray->CObArray::RemoveAt(i);
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
}
