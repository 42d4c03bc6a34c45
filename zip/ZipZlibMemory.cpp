/*
 * Blocks move between two containers: m_blocks holds those a stream is using, with their sizes,
 * and m_spare a few freed ones. Alloc takes a spare of exactly the wanted size before it turns to
 * malloc, and Free puts the block back among the spares while there is room. A block is in one
 * container at a time, so the destructor frees each once.
 */
#include "zip/ZipZlibMemory.h"

#include <new>
#include <stdlib.h>

CZipZlibMemory::~CZipZlibMemory()
{
    FreeAll();
    for (const Spare& s : m_spare)
        free(s.pBlock);
}

void* CZipZlibMemory::Alloc(void* opaque, unsigned int uItems, unsigned int uSize)
{
    CZipZlibMemory* pThis = static_cast<CZipZlibMemory*>(opaque);
    size_t uBytes = (size_t)uItems * uSize;
    void* p = nullptr;
    for (size_t i = 0; i < pThis->m_spare.size(); ++i) {
        if (pThis->m_spare[i].uSize == uBytes) {
            p = pThis->m_spare[i].pBlock;
            pThis->m_spare.erase(pThis->m_spare.begin() + (std::ptrdiff_t)i);
            break;
        }
    }
    if (p == nullptr)
        p = malloc(uBytes);
    if (p == nullptr)
        return nullptr;
    // zlib takes null for out of memory, and its C code must not meet an exception.
    try {
        pThis->m_blocks.emplace(p, uBytes);
    } catch (const std::bad_alloc&) {
        free(p);
        return nullptr;
    }
    return p;
}

void CZipZlibMemory::Free(void* opaque, void* address)
{
    CZipZlibMemory* pThis = static_cast<CZipZlibMemory*>(opaque);
    auto it = pThis->m_blocks.find(address);
    // An address not recorded here, null included, is ignored.
    if (it == pThis->m_blocks.end())
        return;
    size_t uBytes = it->second;
    pThis->m_blocks.erase(it);
    // The next entry's stream asks for the same blocks: they are kept for it.
    if (pThis->m_spare.size() < maxSpare) {
        try {
            pThis->m_spare.push_back({address, uBytes});
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    free(address);
}

void CZipZlibMemory::FreeAll()
{
    for (const auto& block : m_blocks)
        free(block.first);
    m_blocks.clear();
}
