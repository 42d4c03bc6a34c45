#include "foundation/OwnedObArray.h"

#include "mfc/OwnedObjectReader.h"

#include <utility>
#include <vector>

COwnedObArray::~COwnedObArray()
{
    RemoveAll();
}

void COwnedObArray::SetCompare(PFNCOMPARE pfnCompare, LPARAM lContext)
{
    m_pfnCompare = pfnCompare;
    m_lContext = lContext;
}

void COwnedObArray::Sort()
{
    INT_PTR nCount = GetSize();
    if (m_pfnCompare == nullptr || nCount == 0)
        return;
    CObject** pData = GetData();
    // Gaps 1, 4, 13, 40, ...: from the first one above the count down to 1.
    INT_PTR nGap = 1;
    while (nGap <= nCount)
        nGap = 3 * nGap + 1;
    while ((nGap /= 3) >= 1) {
        for (INT_PTR i = nGap; i < nCount; ++i) {
            for (INT_PTR j = i; j >= nGap && m_pfnCompare(pData[j], pData[j - nGap], m_lContext) < 0; j -= nGap)
                std::swap(pData[j], pData[j - nGap]);
        }
    }
}

void COwnedObArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    if (nIndex < 0 || nCount <= 0 || nCount > GetSize() - nIndex)
        return;
    std::vector<CObject*> removed(GetData() + nIndex, GetData() + nIndex + nCount);
    CObArray::RemoveAt(nIndex, nCount);
    DeleteIfOwned(removed);
}

void COwnedObArray::RemoveAll()
{
    std::vector<CObject*> removed(GetData(), GetData() + GetSize());
    CObArray::RemoveAll();
    DeleteIfOwned(removed);
}

// The elements are out of the array before they go, so their destructors see it consistent.
void COwnedObArray::DeleteIfOwned(const std::vector<CObject*>& elements) const
{
    if (!m_bOwns)
        return;
    for (CObject* pElement : elements)
        delete pElement;
}

void COwnedObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring() || !m_bOwns) {
        if (ar.IsLoading())
            RemoveAll();
        CObArray::Serialize(ar);
        return;
    }
    // Owned elements come through the owning reader, so that no object is taken twice.
    COwnedObjectReader reader(ar, RUNTIME_CLASS(CObject), TRUE);
    reader.ReadArray();
    RemoveAll();
    reader.TakeAll(*this);
}
