#include "zip/ZipZlibMemory.h"

#include <new>
#include <stdlib.h>

void* CZipZlibMemory::Alloc(void* opaque, unsigned int uItems, unsigned int uSize)
{
    CZipZlibMemory* pThis = static_cast<CZipZlibMemory*>(opaque);
    void* p = calloc(uItems, uSize);
    if (p == nullptr)
        return nullptr;
    try {
        pThis->m_blocks.insert(p);
    } catch (const std::bad_alloc&) {
        free(p);
        return nullptr;
    }
    return p;
}

void CZipZlibMemory::Free(void* opaque, void* address)
{
    CZipZlibMemory* pThis = static_cast<CZipZlibMemory*>(opaque);
    if (pThis->m_blocks.erase(address) > 0)
        free(address);
}

void CZipZlibMemory::FreeAll()
{
    for (void* p : m_blocks)
        free(p);
    m_blocks.clear();
}
