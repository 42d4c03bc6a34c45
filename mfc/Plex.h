// CPlex: the node store of the lists and maps. Nodes are carved from blocks of nBlockSize slots
// and recycled through a free list, so that adding many elements costs few allocations.
#pragma once

#include "mfc/Afx.h"
#include "mfc/MemoryException.h"

#include <new>

template <class NODE>
class CPlex
{
public:
    explicit CPlex(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CPlex() { FreeAll(); }

    CPlex(const CPlex&) = delete;
    CPlex& operator=(const CPlex&) = delete;

    // Raw memory for one node; the caller constructs it.
    void* Allocate()
    {
        if (m_pFree == nullptr)
            AddBlock();
        Slot* pSlot = m_pFree;
        m_pFree = pSlot->pNext;
        return pSlot->raw;
    }

    // Takes back the memory of a node the caller has destroyed.
    void Free(void* p)
    {
        Slot* pSlot = static_cast<Slot*>(p);
        pSlot->pNext = m_pFree;
        m_pFree = pSlot;
    }

    // Releases every block; no node may be alive.
    void FreeAll()
    {
        while (m_pBlocks != nullptr) {
            Slot* pNext = m_pBlocks->pNext;
            delete[] m_pBlocks;
            m_pBlocks = pNext;
        }
        m_pFree = nullptr;
    }

    INT_PTR GetBlockSize() const { return m_nBlockSize; }

private:
    union Slot
    {
        Slot* pNext;  // a free slot: the next free one; the first slot of a block: the next block
        alignas(NODE) unsigned char raw[sizeof(NODE)];
    };
    static_assert(offsetof(Slot, raw) == 0, "a slot starts with its node");

    void AddBlock()
    {
        Slot* pBlock = new (std::nothrow) Slot[(size_t)m_nBlockSize + 1];
        if (pBlock == nullptr)
            AfxThrowMemoryException();
        pBlock[0].pNext = m_pBlocks;
        m_pBlocks = pBlock;
        // Handed out in address order.
        for (INT_PTR i = m_nBlockSize; i >= 1; --i) {
            pBlock[i].pNext = m_pFree;
            m_pFree = &pBlock[i];
        }
    }

    INT_PTR m_nBlockSize;
    Slot* m_pBlocks = nullptr;
    Slot* m_pFree = nullptr;
};
