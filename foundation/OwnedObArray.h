// COwnedObArray: an object array that owns its elements while its owns flag is set (from
// construction): removing elements, emptying it, loading into it and destroying it delete them
// through their virtual destructors. CArray's RemoveAt and RemoveAll are not virtual, so the
// deleting ones here hide them: remove through this class, never through a CObArray reference.
// Adds a Shell sort by a compare function.
#pragma once

#include "mfc/ObArray.h"

#include <vector>

class COwnedObArray : public CObArray
{
public:
    // Negative when pFirst comes before pSecond, 0 when equal, positive after.
    typedef int (*PFNCOMPARE)(CObject* pFirst, CObject* pSecond, LPARAM lContext);

    COwnedObArray() = default;
    ~COwnedObArray() override;

    // An array that only refers to elements owned elsewhere clears the flag.
    void SetOwnership(BOOL bOwns) { m_bOwns = bOwns; }
    BOOL IsOwner() const { return m_bOwns; }

    void SetCompare(PFNCOMPARE pfnCompare, LPARAM lContext);
    // Nothing happens without a compare function. Equal elements may change places.
    void Sort();

    // Out-of-range requests change nothing and delete nothing.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    void RemoveAll();

    // Loading replaces the elements once the stream is read whole; owned ones are then deleted.
    // An owning array refuses an object the stream names twice (CArchiveException) and keeps
    // what it held.
    void Serialize(CArchive& ar) override;

private:
    void DeleteIfOwned(const std::vector<CObject*>& elements) const;

    PFNCOMPARE m_pfnCompare = nullptr;
    LPARAM m_lContext = 0;
    BOOL m_bOwns = TRUE;
};
