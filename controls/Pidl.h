// CPidl: holds one shell item id list, allocated through the shell allocator and freed with the
// object. The size of a list, wherever it is measured or copied, is the sum of its items' byte
// counts plus 3: the two-byte terminator and one zero byte more. A null list has size 0.
//
// Stored form (Serialize): a 32-bit length L, then L bytes: the items, the terminator and the zero
// byte; an empty list is the length 0 alone. Loading refuses (CArchiveException) a length of 1 or 2,
// one past the end of the file, and items whose sizes do not end exactly at the terminator.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

#include <shlobj.h>

class CPidl : public CObject
{
    DECLARE_SERIAL(CPidl)
public:
    CPidl() = default;
    // A copy of the list (NULL: empty).
    explicit CPidl(LPCITEMIDLIST pidl);
    ~CPidl() override;
    CPidl(const CPidl&) = delete;
    CPidl& operator=(const CPidl&) = delete;

    // Replaces the list held by a copy of the one given; FALSE (and empty) when it cannot be
    // allocated.
    BOOL CopyFrom(LPCITEMIDLIST pidl);
    // Takes a list allocated with the shell allocator.
    void Attach(LPITEMIDLIST pidl);
    void Free();

    LPITEMIDLIST Get() const { return m_pidl; }
    BOOL IsEmpty() const { return m_pidl == nullptr; }

    void Serialize(CArchive& ar) override;

    static UINT GetSize(LPCITEMIDLIST pidl);
    // A copy allocated with the shell allocator; NULL for NULL or when it cannot be allocated.
    static LPITEMIDLIST Copy(LPCITEMIDLIST pidl);
    // Frees a list allocated with the shell allocator.
    static void FreeList(LPITEMIDLIST pidl);
    // The number of items, and the last item (NULL for an empty list).
    static int GetItemCount(LPCITEMIDLIST pidl);
    static LPCITEMIDLIST GetLastItem(LPCITEMIDLIST pidl);
    // The item after the first (the terminator for a one-item list).
    static LPCITEMIDLIST GetNextItem(LPCITEMIDLIST pidl);
    // A new list of the first items (at most nItems), or of the first list followed by the second;
    // NULL when it cannot be allocated.
    static LPITEMIDLIST CopyFirstItems(LPCITEMIDLIST pidl, int nItems);
    static LPITEMIDLIST Combine(LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond);

    // The file-system path of an absolute list, or empty when it has none or when the shell cannot
    // give it whole: the shell cuts a path that would fill its buffer and turns names outside the
    // code page into "?", and such a text names no file (or another one).
    static CString GetPath(LPCITEMIDLIST pidl);
    // The absolute list of an existing path, parsed by the desktop folder; NULL when the path does
    // not exist or cannot be parsed. The caller frees it (FreeList).
    static LPITEMIDLIST ParsePath(LPCSTR pszPath);

private:
    LPITEMIDLIST m_pidl = nullptr;
};
