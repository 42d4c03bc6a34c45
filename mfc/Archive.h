// CArchive: the binary stream every structured data file of the system is written in.
// Little-endian values, counted strings, counts before arrays and class and object tags before
// serialised objects. A malformed or truncated stream throws CArchiveException (or the file's
// CFileException); nothing is read past the data.
#pragma once

#include "mfc/Afx.h"
#include "mfc/Object.h"
#include "mfc/String.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFile;
class COwnedObjectReader;

class CArchive
{
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // Flushes a storing archive unless it was closed or aborted; errors are swallowed here,
    // so call Close() to learn about them.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes. Read returns how many bytes there were (fewer at the end of the file).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: moves the file back to the first byte not
    // yet consumed, so that the file can be used on from there.
    void Flush();
    void Close();
    void Abort();

    // Values, little-endian: BYTE 1, WORD 2, int/LONG/DWORD/float 4, __int64/double 8 bytes.
    CArchive& operator<<(BYTE b) { return WriteValue(b); }
    CArchive& operator<<(char c) { return WriteValue(c); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(short s) { return WriteValue(s); }
    CArchive& operator<<(int i) { return WriteValue(i); }
    CArchive& operator<<(UINT u) { return WriteValue(u); }
    CArchive& operator<<(LONG l) { return WriteValue(l); }
    CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
    CArchive& operator<<(LONGLONG ll) { return WriteValue(ll); }
    CArchive& operator<<(float f) { return WriteValue(f); }
    CArchive& operator<<(double d) { return WriteValue(d); }
    // size_t is 4 bytes on one target and 8 on the other: cast to a value of fixed size.
    CArchive& operator<<(ULONGLONG) = delete;
    CArchive& operator<<(bool) = delete;

    CArchive& operator>>(BYTE& b) { return ReadValue(b); }
    CArchive& operator>>(char& c) { return ReadValue(c); }
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(short& s) { return ReadValue(s); }
    CArchive& operator>>(int& i) { return ReadValue(i); }
    CArchive& operator>>(UINT& u) { return ReadValue(u); }
    CArchive& operator>>(LONG& l) { return ReadValue(l); }
    CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
    CArchive& operator>>(LONGLONG& ll) { return ReadValue(ll); }
    CArchive& operator>>(float& f) { return ReadValue(f); }
    CArchive& operator>>(double& d) { return ReadValue(d); }
    CArchive& operator>>(ULONGLONG&) = delete;
    CArchive& operator>>(bool&) = delete;

    // Strings: length < 255 one byte; < 0xFFFE 0xFF and a WORD; else 0xFF, 0xFFFF and a DWORD.
    friend CArchive& operator<<(CArchive& ar, const CString& str);
    friend CArchive& operator>>(CArchive& ar, CString& str);

    // Element counts before arrays: WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    // A line of text: WriteString writes the characters only; ReadString reads up to a newline and
    // drops the "\r\n" or "\n" (FALSE at the end of the file).
    void WriteString(LPCSTR lpsz);
    BOOL ReadString(CString& rString);

    // Objects with their class: see the class and object tags in Archive.cpp. ReadObject checks the
    // class against pClassRefRequested (NULL: any class).
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    friend CArchive& operator<<(CArchive& ar, const CObject* pOb) { ar.WriteObject(pOb); return ar; }
    friend CArchive& operator>>(CArchive& ar, CObject*& pOb) { pOb = ar.ReadObject(nullptr); return ar; }

    // Where an object landed in a stream being stored: for tests that edit what the program's own
    // writers produce. Offsets count from the first byte this archive wrote.
    struct StoredObject
    {
        ULONGLONG nTag;                 // its class or object tag
        ULONGLONG nEnd;                 // the byte after its data
        DWORD nNumber;                  // what a back-reference to it says
        DWORD nClassNumber;             // what a class tag of its class says
        int nDepth;                     // 0 unless stored within another object's data
        const CRuntimeClass* pClass;
    };
    class CStoreObserver
    {
    public:
        virtual void OnObjectStored(const StoredObject& object) = 0;

    protected:
        ~CStoreObserver() = default;
    };
    // Told of every object stored, whole, by any archive on the calling thread; NULL: nobody.
    static void SetStoreObserver(CStoreObserver* pObserver);

    // The schema stored with the object being loaded, for classes marked VERSIONABLE_SCHEMA.
    // Answers once per object; (UINT)-1 afterwards and outside loading.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    CString m_strFileName;

private:
    template <typename T>
    CArchive& WriteValue(T v)
    {
        Write(&v, sizeof(v));
        return *this;
    }
    template <typename T>
    CArchive& ReadValue(T& v)
    {
        ReadExact(&v, sizeof(v));
        return *this;
    }
    void ReadExact(void* lpBuf, UINT nCount);
    UINT FillBuffer();
    void CheckLoading() const;
    void CheckStoring() const;
    DWORD NextMapIndex();
    void WriteClass(const CRuntimeClass* pClassRef);
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    ULONGLONG m_nStored = 0; // storing: bytes written so far
    int m_nStoreDepth = 0;   // storing: objects whose data is being written
    size_t m_nBufPos = 0;    // storing: bytes waiting; loading: next byte to hand out
    size_t m_nBufLen = 0;    // loading: bytes in the buffer
    bool m_bEof = false;     // loading: the file has no more bytes
    UINT m_nObjectSchema = (UINT)-1;

    // Storing: what has been written, with its number. Loading: what each number stands for.
    DWORD m_nMapCount = 1;   // 0 is the null object
    std::unordered_map<const void*, DWORD> m_storeMap;
    struct LoadEntry
    {
        bool bClass;                  // a class, or else an object
        const CRuntimeClass* pClass;  // the class itself, or the class of pObject
        CObject* pObject;             // objects only; NULL when its data could not be read
        UINT nSchema;                 // the schema stored with the class
    };
    std::vector<LoadEntry> m_loadMap;
    // Loading: the objects an owner has taken (COwnedObjectReader). A stream that names one of
    // them again may refer to it, but nobody may take it a second time.
    friend class COwnedObjectReader;
    std::unordered_set<const CObject*> m_ownedObjects;
};

[[noreturn]] void AfxThrowArchiveExceptionEof(CArchive& ar);

// Element helpers for the collection templates: raw values as they lie in memory, strings and
// objects in their stream forms.
template <typename TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if (nCount <= 0)
        return;
    if (ar.IsStoring())
        ar.Write(pElements, (UINT)(nCount * (INT_PTR)sizeof(TYPE)));
    else if (ar.Read(pElements, (UINT)(nCount * (INT_PTR)sizeof(TYPE))) != (UINT)(nCount * (INT_PTR)sizeof(TYPE)))
        AfxThrowArchiveExceptionEof(ar);
}
template <>
void SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount);
template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount);
