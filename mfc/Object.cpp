/*
 * Keeps the run-time class records in a linked chain and answers type tests, lookups by name and
 * creation by name from it. Static AFX_CLASSINIT objects push each record onto the chain, so a
 * lookup finds a class only once its initialiser has run. Store and Load carry a class through an
 * archive as schema and name, and Load resolves the name through the same chain.
 */
#include "mfc/Object.h"

#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"

#include <string.h>

namespace {

// Head of the chain of registered classes. Registration happens during static initialisation,
// before any thread starts, so the chain needs no lock.
CRuntimeClass*& ClassChain()
{
    // A function-local static is initialised on first use, so registration works whichever source
    // file's initialisers run first.
    static CRuntimeClass* head = nullptr;
    return head;
}

// Longest class name the archive stream accepts.
const UINT kMaxClassName = 64;

}  // namespace

// The null base pointer here is what ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    pNewClass->m_pNextClass = ClassChain();
    ClassChain() = pNewClass;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (CRuntimeClass* p = ClassChain(); p != nullptr; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p != nullptr ? p->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    // A name that Load refuses would make the stream unreadable.
    size_t nNameLen = strlen(m_lpszClassName);
    // A 63-character name passes and one of 64 is refused, matching the test in Load.
    if (nNameLen >= kMaxClassName)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    WORD nLen = (WORD)nNameLen;
    // The flag bit stays out of the stream: schema 0x80000002 is stored as 2.
    ar << (WORD)(m_wSchema & ~VERSIONABLE_SCHEMA) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    char name[kMaxClassName + 1];
    // On this return the name is still unread and *pwSchemaNum is not set.
    if (nLen >= kMaxClassName)
        return nullptr;
    if (ar.Read(name, nLen) != nLen)
        AfxThrowArchiveExceptionEof(ar);
    name[nLen] = '\0';
    *pwSchemaNum = wSchema;
    return FromName(name);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
