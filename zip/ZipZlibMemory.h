// CZipZlibMemory: zlib's allocator for an archive. It records every block, so that the blocks of
// a stream given up after an exception can still be freed when the entry closes. Blocks that
// zlib frees are kept for the next entry's stream (one stream's worth), which spares a backup of
// many small files an allocation of some 300 KB per file.
#pragma once

#include <stddef.h>
#include <unordered_map>
#include <vector>

class CZipZlibMemory
{
public:
    CZipZlibMemory() = default;
    ~CZipZlibMemory();
    CZipZlibMemory(const CZipZlibMemory&) = delete;
    CZipZlibMemory& operator=(const CZipZlibMemory&) = delete;

    // zlib's alloc_func and free_func; opaque is the CZipZlibMemory.
    static void* Alloc(void* opaque, unsigned int uItems, unsigned int uSize);
    static void Free(void* opaque, void* address);

    // Frees the blocks a stream still holds.
    void FreeAll();

private:
    enum { maxSpare = 8 };
    struct Spare
    {
        void* pBlock;
        size_t uSize;
    };

    std::unordered_map<void*, size_t> m_blocks;
    std::vector<Spare> m_spare;
};
