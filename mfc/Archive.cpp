#include "mfc/Archive.h"

#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/MemoryException.h"

#include <limits.h>
#include <string.h>

// Tags before an object in the stream (all WORDs unless noted):
//   0x0000                      a null object
//   0xFFFF schema len name      a class seen for the first time, then the object's data
//   0x8000 | n                  class number n, then the object's data
//   n (< 0x7FFF)                a back-reference to object number n
//   0x7FFF DWORD                the same with a 32-bit number (0x80000000 | n for a class)
// Classes and objects share one numbering that starts at 1 in the order they are first written.
namespace {

const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
const WORD kBigObjectTag = 0x7FFF;
const DWORD kBigClassTag = 0x80000000;
const DWORD kMaxMapCount = 0x3FFFFFFE;

// Strings are read in pieces so that a corrupt length cannot ask for gigabytes at once.
const UINT kStringChunk = 64 * 1024;

thread_local CArchive::CStoreObserver* t_pStoreObserver = nullptr;

}  // namespace

void CArchive::SetStoreObserver(CStoreObserver* pObserver)
{
    t_pStoreObserver = pObserver;
}

void AfxThrowArchiveExceptionEof(CArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize) : m_pFile(pFile), m_nMode(nMode)
{
    if (nBufSize < 128)
        nBufSize = 128;
    m_buffer.resize((size_t)nBufSize);
    if (pFile != nullptr)
        m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
            // A destructor must not throw; Close() is where failures are reported.
        }
    }
    Abort();
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

UINT CArchive::FillBuffer()
{
    if (m_bEof || m_pFile == nullptr)
        return 0;
    m_nBufPos = 0;
    m_nBufLen = m_pFile->Read(m_buffer.data(), (UINT)m_buffer.size());
    if (m_nBufLen == 0)
        m_bEof = true;
    return (UINT)m_nBufLen;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nBufPos == m_nBufLen) {
            // Large reads skip the buffer.
            if (nMax - done >= m_buffer.size() && !m_bEof && m_pFile != nullptr) {
                UINT n = m_pFile->Read(out + done, nMax - done);
                if (n == 0)
                    m_bEof = true;
                done += n;
                if (n == 0)
                    break;
                continue;
            }
            if (FillBuffer() == 0)
                break;
        }
        size_t n = m_nBufLen - m_nBufPos;
        if (n > nMax - done)
            n = nMax - done;
        memcpy(out + done, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += (UINT)n;
    }
    return done;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        AfxThrowArchiveExceptionEof(*this);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    m_nStored += nMax;
    if (m_nBufPos + nMax > m_buffer.size()) {
        Flush();
        if (nMax >= m_buffer.size()) {
            m_pFile->Write(in, nMax);
            return;
        }
    }
    memcpy(m_buffer.data() + m_nBufPos, in, nMax);
    m_nBufPos += nMax;
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring()) {
        if (m_nBufPos > 0) {
            // The buffer is emptied first: a failed write is not retried by the destructor.
            size_t n = m_nBufPos;
            m_nBufPos = 0;
            m_pFile->Write(m_buffer.data(), (UINT)n);
        }
    } else if (m_nBufLen > m_nBufPos) {
        LONGLONG unread = (LONGLONG)(m_nBufLen - m_nBufPos);
        m_nBufPos = m_nBufLen = 0;
        m_bEof = false;
        m_pFile->Seek(-unread, CFile::current);
    }
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nBufPos = 0;
}

CArchive& operator<<(CArchive& ar, const CString& str)
{
    DWORD len = (DWORD)str.GetLength();
    if (len < 255) {
        ar << (BYTE)len;
    } else if (len < 0xFFFE) {
        ar << (BYTE)0xFF << (WORD)len;
    } else {
        ar << (BYTE)0xFF << (WORD)0xFFFF << len;
    }
    ar.Write((LPCSTR)str, len);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    BYTE b = 0;
    ar >> b;
    DWORD len = b;
    if (b == 0xFF) {
        WORD w = 0;
        ar >> w;
        len = w;
        if (w == 0xFFFE)  // a wide-character string, which this program never writes
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        if (w == 0xFFFF)
            ar >> len;
    }
    if (len > (DWORD)INT_MAX)  // longer than a CString can be
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    CString text;
    for (DWORD done = 0; done < len;) {
        UINT n = (len - done) < kStringChunk ? (UINT)(len - done) : kStringChunk;
        LPSTR p = text.GetBufferSetLength((int)(done + n));
        if (ar.Read(p + done, n) != n)
            AfxThrowArchiveExceptionEof(ar);
        done += n;
    }
    str = text;
    return ar;
}

void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD dw = 0;
    *this >> dw;
    return dw;
}

void CArchive::WriteString(LPCSTR lpsz)
{
    if (lpsz != nullptr)
        Write(lpsz, (UINT)strlen(lpsz));
}

BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    bool any = false;
    char c = 0;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.c_str(), (int)line.size());
    return any;
}

DWORD CArchive::NextMapIndex()
{
    if (m_nMapCount > kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    return m_nMapCount++;
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        if (it->second < kBigObjectTag)
            *this << (WORD)(kClassTag | it->second);
        else
            *this << kBigObjectTag << (DWORD)(kBigClassTag | it->second);
        return;
    }
    *this << kNewClassTag;
    pClassRef->Store(*this);
    m_storeMap[pClassRef] = NextMapIndex();
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        if (it->second < kBigObjectTag)
            *this << (WORD)it->second;
        else
            *this << kBigObjectTag << it->second;
        return;
    }
    const CRuntimeClass* pClassRef = pOb->GetRuntimeClass();
    if (pClassRef->m_wSchema == 0xFFFF)  // not a serialisable class
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    ULONGLONG nTag = m_nStored;
    WriteClass(pClassRef);
    DWORD nNumber = NextMapIndex();
    m_storeMap[pOb] = nNumber;
    ++m_nStoreDepth;
    try {
        const_cast<CObject*>(pOb)->Serialize(*this);
    } catch (...) {
        --m_nStoreDepth;
        throw;
    }
    --m_nStoreDepth;
    if (t_pStoreObserver != nullptr)
        t_pStoreObserver->OnObjectStored(
            StoredObject{nTag, m_nStored, nNumber, m_storeMap[pClassRef], m_nStoreDepth, pClassRef});
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (m_loadMap.empty())
        m_loadMap.push_back(LoadEntry{false, nullptr, nullptr, 0});  // number 0: the null object

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag;
    if (wTag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & kClassTag) << 16) | (wTag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        *pObTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == kNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        // Only serialisable classes, as on storing: a stream must not create any other class.
        if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
        NextMapIndex();
        m_loadMap.push_back(LoadEntry{true, pClassRef, nullptr, nSchema});
    } else {
        DWORD nClassIndex = obTag & ~kBigClassTag;
        if (nClassIndex >= m_loadMap.size() || !m_loadMap[nClassIndex].bClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = m_loadMap[nClassIndex].pClass;
        nSchema = m_loadMap[nClassIndex].nSchema;
    }
    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    *pSchema = nSchema;
    *pObTag = 0;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        if (obTag == 0)
            return nullptr;
        // Only an object already read may be referred to again, never a class.
        if (obTag >= m_loadMap.size() || m_loadMap[obTag].bClass || m_loadMap[obTag].pObject == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        // The class it was made as: the object itself may be gone already, deleted by an owner
        // that took it and let it go, and is not to be touched before the owner checks it.
        if (pClassRefRequested != nullptr && !m_loadMap[obTag].pClass->IsDerivedFrom(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return m_loadMap[obTag].pObject;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    // Entered before its data is read, so that the data may refer back to it.
    size_t index;
    try {
        NextMapIndex();
        index = m_loadMap.size();
        m_loadMap.push_back(LoadEntry{false, pClassRef, pOb, nSchema});
    } catch (...) {
        delete pOb;
        throw;
    }
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody owns the half-read object yet.
        m_loadMap[index].pObject = nullptr;
        m_nObjectSchema = nSchemaSave;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nResult;
}

template <>
void SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar.WriteObject(pElements[i]);
        else
            pElements[i] = ar.ReadObject(nullptr);
    }
}
