// CZipZlibMemory: zlib's allocator for an archive. It records every block, so that the blocks of
// a stream given up after an exception can still be freed when the entry closes.
#pragma once

#include <unordered_set>

class CZipZlibMemory
{
public:
    CZipZlibMemory() = default;
    ~CZipZlibMemory() { FreeAll(); }
    CZipZlibMemory(const CZipZlibMemory&) = delete;
    CZipZlibMemory& operator=(const CZipZlibMemory&) = delete;

    // zlib's alloc_func and free_func; opaque is the CZipZlibMemory.
    static void* Alloc(void* opaque, unsigned int uItems, unsigned int uSize);
    static void Free(void* opaque, void* address);

    void FreeAll();

private:
    std::unordered_set<void*> m_blocks;
};
