/*
 * Walks, copies, saves and loads shell item lists, in which each item starts with its own size in
 * bytes and a size of 0 ends the list. Copies are allocated with the allocator from
 * GetShellAllocator and FreeList returns them to it, so Attach may only be given a list from that
 * allocator. Copies made here end in three zero bytes, and GetSize counts three even for a list
 * whose terminator has two; Combine and Serialize therefore take only GetSize minus 3 bytes from
 * the source.
 */
#include "controls/Pidl.h"

#include "controls/SelectionStream.h"
#include "controls/ShellAllocator.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"

#include <string.h>

#include <vector>

IMPLEMENT_SERIAL(CPidl, CObject, 0)

namespace {

USHORT ItemSize(const BYTE* p)
{
    return reinterpret_cast<const SHITEMID*>(p)->cb;
}

// Whether the bytes are items whose sizes end exactly at a terminator three bytes before the end.
bool IsWholeList(const std::vector<BYTE>& bytes)
{
    // Needs at least three bytes, which Serialize has checked. For 53 bytes nEnd is 50, and items
    // of 20 and 30 land exactly on it.
    size_t nEnd = bytes.size() - 3;
    size_t nOffset = 0;
    while (nOffset < nEnd) {
        if (nOffset + 2 > nEnd)
            return false;
        USHORT cb = (USHORT)(bytes[nOffset] | bytes[nOffset + 1] << 8);
        // A size of 0 would keep the loop from advancing, and one past nEnd would run into the
        // terminator or beyond the buffer.
        if (cb < 2 || cb > nEnd - nOffset)
            return false;
        nOffset += cb;
    }
    return bytes[nEnd] == 0 && bytes[nEnd + 1] == 0;
}

}  // namespace

CPidl::CPidl(LPCITEMIDLIST pidl)
{
    CopyFrom(pidl);
}

CPidl::~CPidl()
{
    Free();
}

UINT CPidl::GetSize(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return 0;
    UINT nSize = 0;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(pidl); ItemSize(p) != 0; p += ItemSize(p))
        nSize += ItemSize(p);
    return nSize + 3;
}

int CPidl::GetItemCount(LPCITEMIDLIST pidl)
{
    int nCount = 0;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(pidl); p != nullptr && ItemSize(p) != 0; p += ItemSize(p))
        ++nCount;
    return nCount;
}

LPCITEMIDLIST CPidl::GetLastItem(LPCITEMIDLIST pidl)
{
    const BYTE* pLast = nullptr;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(pidl); p != nullptr && ItemSize(p) != 0; p += ItemSize(p))
        pLast = p;
    return reinterpret_cast<LPCITEMIDLIST>(pLast);
}

LPCITEMIDLIST CPidl::GetNextItem(LPCITEMIDLIST pidl)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    // At the terminator the same pointer comes back, so repeated calls do not run past the end.
    return reinterpret_cast<LPCITEMIDLIST>(ItemSize(p) != 0 ? p + ItemSize(p) : p);
}

LPITEMIDLIST CPidl::Copy(LPCITEMIDLIST pidl)
{
    return Combine(pidl, nullptr);
}

LPITEMIDLIST CPidl::CopyFirstItems(LPCITEMIDLIST pidl, int nItems)
{
    IMalloc* pMalloc = GetShellAllocator();
    if (pidl == nullptr || pMalloc == nullptr)
        return nullptr;
    const BYTE* pStart = reinterpret_cast<const BYTE*>(pidl);
    const BYTE* p = pStart;
    // Stops at the terminator when the list has fewer items than asked for; a count of 0 or less
    // gives an empty list, not null.
    for (int i = 0; i < nItems && ItemSize(p) != 0; ++i)
        p += ItemSize(p);
    size_t nItemBytes = (size_t)(p - pStart);
    void* pCopy = pMalloc->Alloc((ULONG)nItemBytes + 3);
    if (pCopy == nullptr)
        return nullptr;
    memcpy(pCopy, pStart, nItemBytes);
    memset(static_cast<BYTE*>(pCopy) + nItemBytes, 0, 3);
    return static_cast<LPITEMIDLIST>(pCopy);
}

LPITEMIDLIST CPidl::Combine(LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond)
{
    IMalloc* pMalloc = GetShellAllocator();
    UINT nFirst = GetSize(pidlFirst);
    UINT nSecond = GetSize(pidlSecond);
    // Two null lists give null, but an empty list with a null one gives an empty copy, so Copy
    // keeps the two apart.
    if ((nFirst == 0 && nSecond == 0) || pMalloc == nullptr)
        return nullptr;
    UINT nItemsFirst = nFirst != 0 ? nFirst - 3 : 0;
    UINT nItemsSecond = nSecond != 0 ? nSecond - 3 : 0;
    void* pCopy = pMalloc->Alloc(nItemsFirst + nItemsSecond + 3);
    if (pCopy == nullptr)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(pCopy);
    if (nItemsFirst != 0)
        memcpy(p, pidlFirst, nItemsFirst);
    if (nItemsSecond != 0)
        memcpy(p + nItemsFirst, pidlSecond, nItemsSecond);
    memset(p + nItemsFirst + nItemsSecond, 0, 3);
    return static_cast<LPITEMIDLIST>(pCopy);
}

void CPidl::FreeList(LPITEMIDLIST pidl)
{
    IMalloc* pMalloc = GetShellAllocator();
    if (pidl != nullptr && pMalloc != nullptr)
        pMalloc->Free(pidl);
}

BOOL CPidl::CopyFrom(LPCITEMIDLIST pidl)
{
    Free();
    m_pidl = Copy(pidl);
    return pidl == nullptr || m_pidl != nullptr;
}

void CPidl::Attach(LPITEMIDLIST pidl)
{
    // Without this test the list about to be kept would be freed first.
    if (pidl == m_pidl)
        return;
    Free();
    m_pidl = pidl;
}

void CPidl::Free()
{
    FreeList(m_pidl);
    m_pidl = nullptr;
}

void CPidl::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        DWORD nSize = GetSize(m_pidl);
        ar << nSize;
        if (nSize != 0) {
            // Written from the items: a list the shell made has no zero byte after its terminator.
            static const BYTE kEnd[3] = {0, 0, 0};
            ar.Write(m_pidl, nSize - 3);
            ar.Write(kEnd, sizeof(kEnd));
        }
        return;
    }
    DWORD nSize = 0;
    ar >> nSize;
    // Freed before the checks, so a load that throws leaves the object without a list.
    Free();
    if (nSize == 0)
        return;
    // The length is checked against what the file still holds before anything is allocated.
    if (nSize < 3 || nSize > BytesLeftToLoad(ar))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    std::vector<BYTE> bytes(nSize);
    if (ar.Read(bytes.data(), nSize) != nSize)
        AfxThrowArchiveExceptionEof(ar);
    // The walking methods follow the sizes with no bound of their own, so the list is checked
    // before it is kept.
    if (!IsWholeList(bytes))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    m_pidl = Copy(reinterpret_cast<LPCITEMIDLIST>(bytes.data()));
}

CString CPidl::GetPath(LPCITEMIDLIST pidl)
{
    char szPath[MAX_PATH] = "";
    if (pidl == nullptr || !::SHGetPathFromIDListA(pidl, szPath))
        return CString();
    CString strPath = szPath;
    // 259 characters is the most the buffer holds; a path of that length is dropped too, as is one
    // with a wildcard.
    if (strPath.GetLength() >= MAX_PATH - 1 || strPath.FindOneOf("?*") >= 0)
        return CString();
    return strPath;
}

LPITEMIDLIST CPidl::ParsePath(LPCSTR pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0' || ::GetFileAttributesA(pszPath) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    IShellFolder* pDesktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&pDesktop)))
        return nullptr;
    WCHAR wszPath[MAX_PATH * 2];
    LPITEMIDLIST pidl = nullptr;
    // A path too long for the buffer makes the conversion return 0, which leaves pidl null. The
    // list returned is the caller's to free with FreeList.
    if (::MultiByteToWideChar(CP_ACP, 0, pszPath, -1, wszPath, MAX_PATH * 2) != 0 &&
        FAILED(pDesktop->ParseDisplayName(nullptr, nullptr, wszPath, nullptr, &pidl, nullptr)))
        pidl = nullptr;
    pDesktop->Release();
    return pidl;
}
