// COwnedObjectReader: reads objects that the reader then owns. The archive stream may name one
// object again (a back-reference), as streams whose objects share parts do; an owner that took
// such an object twice would delete it twice. So every object handed out here is marked in the
// archive as owned, and the stream is refused as damaged (CArchiveException) when it names an
// object that an owner has taken already, holds a null where none may stand, or holds an object
// of another class.
//
// The objects read stay here until the caller takes them (TakeAll, TakeLast); whatever is still
// here when the reader goes is deleted. A refused stream thus frees each object read so far
// exactly once and leaves the caller's own container as it was.
#pragma once

#include "mfc/Archive.h"
#include "mfc/ObArray.h"

#include <vector>

class COwnedObjectReader
{
public:
    // Objects of pClass or a class derived from it; nulls only when bNullAllowed.
    COwnedObjectReader(CArchive& ar, const CRuntimeClass* pClass, BOOL bNullAllowed = FALSE);
    ~COwnedObjectReader();
    COwnedObjectReader(const COwnedObjectReader&) = delete;
    COwnedObjectReader& operator=(const COwnedObjectReader&) = delete;

    // One object, kept here; NULL only where nulls are allowed.
    CObject* Read();
    // The stored form of an object array: a count (CArchive::ReadCount), then the objects.
    void ReadArray();

    INT_PTR GetCount() const { return (INT_PTR)m_objects.size(); }
    CObject* GetAt(INT_PTR nIndex) const { return m_objects[(size_t)nIndex]; }

    // Appends every object kept here to the target, which owns them from then on. The target
    // gets all of them or, when it cannot grow, none (the exception passes on).
    void TakeAll(CObArray& target);
    // The object read last, which the caller owns from then on; NULL when none is kept.
    CObject* TakeLast();

    // One object that the caller owns at once (a map's value, say).
    static CObject* ReadOne(CArchive& ar, const CRuntimeClass* pClass, BOOL bNullAllowed = FALSE);

private:
    void DeleteKept();

    CArchive& m_ar;
    const CRuntimeClass* m_pClass;
    BOOL m_bNullAllowed;
    std::vector<CObject*> m_objects;
};
