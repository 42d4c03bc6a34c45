#include "mfc/OwnedObjectReader.h"

#include "mfc/ArchiveException.h"

#include <memory>

COwnedObjectReader::COwnedObjectReader(CArchive& ar, const CRuntimeClass* pClass, BOOL bNullAllowed)
    : m_ar(ar), m_pClass(pClass), m_bNullAllowed(bNullAllowed)
{
}

COwnedObjectReader::~COwnedObjectReader()
{
    DeleteKept();
}

void COwnedObjectReader::DeleteKept()
{
    // Out of the list before they go, so that nothing here refers to a deleted object.
    std::vector<CObject*> objects;
    objects.swap(m_objects);
    for (CObject* pObject : objects)
        delete pObject;
}

CObject* COwnedObjectReader::Read()
{
    // Room first: once read, an object must find its place here.
    if (m_objects.size() == m_objects.capacity())
        m_objects.reserve(m_objects.empty() ? 8 : m_objects.size() * 2);
    CObject* pObject = m_ar.ReadObject(m_pClass);
    if (pObject == nullptr) {
        if (!m_bNullAllowed)
            AfxThrowArchiveException(CArchiveException::badIndex, m_ar.m_strFileName);
        m_objects.push_back(nullptr);
        return nullptr;
    }
    // Taken already: its owner deletes it, and it may be gone by now, so it is not touched here.
    if (m_ar.m_ownedObjects.count(pObject) != 0)
        AfxThrowArchiveException(CArchiveException::badIndex, m_ar.m_strFileName);
    // Nobody else owns it: from here on it is deleted here unless the caller takes it.
    std::unique_ptr<CObject> guard(pObject);
    m_ar.m_ownedObjects.insert(pObject);
    m_objects.push_back(guard.release());
    return pObject;
}

void COwnedObjectReader::ReadArray()
{
    DWORD nCount = m_ar.ReadCount();
    // Each object takes bytes of the stream, so a count past its end ends at the end of the data.
    for (DWORD i = 0; i < nCount; ++i)
        Read();
}

void COwnedObjectReader::TakeAll(CObArray& target)
{
    INT_PTR nOld = target.GetSize();
    target.SetSize(nOld + GetCount());
    for (size_t i = 0; i < m_objects.size(); ++i)
        target[nOld + (INT_PTR)i] = m_objects[i];
    m_objects.clear();
}

CObject* COwnedObjectReader::TakeLast()
{
    if (m_objects.empty())
        return nullptr;
    CObject* pObject = m_objects.back();
    m_objects.pop_back();
    return pObject;
}

CObject* COwnedObjectReader::ReadOne(CArchive& ar, const CRuntimeClass* pClass, BOOL bNullAllowed)
{
    COwnedObjectReader reader(ar, pClass, bNullAllowed);
    reader.Read();
    return reader.TakeLast();
}
