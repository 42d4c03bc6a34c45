// CPidl: holds one shell item id list, allocated through the shell allocator and freed with the
// object. The size of a list, wherever it is measured or copied, is the sum of its items' byte
// counts plus 3: the two-byte terminator and one zero byte more. A null list has size 0.
#pragma once

#include "mfc/Object.h"

#include <shlobj.h>

class CPidl : public CObject
{
    DECLARE_DYNAMIC(CPidl)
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

    static UINT GetSize(LPCITEMIDLIST pidl);
    // A copy allocated with the shell allocator; NULL for NULL or when it cannot be allocated.
    static LPITEMIDLIST Copy(LPCITEMIDLIST pidl);
    // Frees a list allocated with the shell allocator.
    static void FreeList(LPITEMIDLIST pidl);

private:
    LPITEMIDLIST m_pidl = nullptr;
};
