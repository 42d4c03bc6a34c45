// CList: a doubly linked list of elements of any type, walked with POSITION values (NULL ends a
// walk). Serialised as the count and then the elements from head to tail; loading appends at
// the tail. The lists of the class library derive from it.
#pragma once

#include "mfc/Afx.h"
#include "mfc/Archive.h"
#include "mfc/Object.h"
#include "mfc/Plex.h"

#include <new>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject
{
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // nBlockSize: how many nodes are allocated at a time.
    explicit CList(INT_PTR nBlockSize = 10) : m_plex(nBlockSize) {}
    ~CList() override { RemoveAll(); }

    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead()
    {
        ASSERT(m_pNodeHead != nullptr);
        return m_pNodeHead->data;
    }
    const TYPE& GetHead() const
    {
        ASSERT(m_pNodeHead != nullptr);
        return m_pNodeHead->data;
    }
    TYPE& GetTail()
    {
        ASSERT(m_pNodeTail != nullptr);
        return m_pNodeTail->data;
    }
    const TYPE& GetTail() const
    {
        ASSERT(m_pNodeTail != nullptr);
        return m_pNodeTail->data;
    }

    // The list must not be empty.
    TYPE RemoveHead()
    {
        ASSERT(m_pNodeHead != nullptr);
        CNode* pNode = m_pNodeHead;
        TYPE value(std::move(pNode->data));
        Unlink(pNode);
        return value;
    }
    TYPE RemoveTail()
    {
        ASSERT(m_pNodeTail != nullptr);
        CNode* pNode = m_pNodeTail;
        TYPE value(std::move(pNode->data));
        Unlink(pNode);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(nullptr, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(nullptr, newElement); }
    // Adds copies of the elements of another list (which may be this one) in their order.
    void AddHead(const CList* pNewList)
    {
        ASSERT(pNewList != nullptr);
        INT_PTR n = pNewList->m_nCount;
        for (CNode* pNode = pNewList->m_pNodeTail; n-- > 0; pNode = pNode->pPrev)
            AddHead(pNode->data);
    }
    void AddTail(const CList* pNewList)
    {
        ASSERT(pNewList != nullptr);
        INT_PTR n = pNewList->m_nCount;
        for (CNode* pNode = pNewList->m_pNodeHead; n-- > 0; pNode = pNode->pNext)
            AddTail(pNode->data);
    }

    void RemoveAll()
    {
        CNode* pNode = m_pNodeHead;
        while (pNode != nullptr) {
            CNode* pNext = pNode->pNext;
            pNode->~CNode();
            pNode = pNext;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
        m_plex.FreeAll();
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

    // Return the element at rPosition and move it on; NULL after the last one.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = FromPosition(rPosition);
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }

    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { FromPosition(position)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

    // A NULL position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        CNode* pNext = position != nullptr ? FromPosition(position) : m_pNodeHead;
        return ToPosition(Link(pNext != nullptr ? pNext->pPrev : m_pNodeTail, pNext, newElement));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* pPrev = position != nullptr ? FromPosition(position) : m_pNodeTail;
        return ToPosition(Link(pPrev, pPrev != nullptr ? pPrev->pNext : m_pNodeHead, newElement));
    }

    // The first element equal to searchValue after startAfter (NULL: from the head), or NULL.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* pNode = startAfter != nullptr ? FromPosition(startAfter)->pNext : m_pNodeHead;
        for (; pNode != nullptr; pNode = pNode->pNext)
            if (pNode->data == searchValue)
                return ToPosition(pNode);
        return nullptr;
    }
    // The position of the element at a zero-based index, or NULL when there is none.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* pNode = m_pNodeHead;
        while (nIndex-- > 0)
            pNode = pNode->pNext;
        return ToPosition(pNode);
    }

    // Each element is read into its node at the tail, so that a failure leaves only whole
    // elements (and objects read so far) in the list.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD)m_nCount);
            for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
                SerializeElements<TYPE>(ar, &pNode->data, 1);
            return;
        }
        DWORD nCount = ar.ReadCount();
        for (DWORD i = 0; i < nCount; ++i) {
            CNode* pNode = Link(m_pNodeTail, nullptr);
            try {
                SerializeElements<TYPE>(ar, &pNode->data, 1);
            } catch (...) {
                Unlink(pNode);
                throw;
            }
        }
    }

private:
    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* FromPosition(POSITION position)
    {
        ASSERT(position != nullptr && position != BEFORE_START_POSITION);
        return reinterpret_cast<CNode*>(position);
    }

    // Builds a node between pPrev and pNext (either NULL at an end) from the given arguments.
    template <class... ARGS>
    CNode* Link(CNode* pPrev, CNode* pNext, ARGS&&... args)
    {
        void* p = m_plex.Allocate();
        CNode* pNode;
        try {
            pNode = new (p) CNode{pNext, pPrev, TYPE(std::forward<ARGS>(args)...)};
        } catch (...) {
            m_plex.Free(p);
            throw;
        }
        (pPrev != nullptr ? pPrev->pNext : m_pNodeHead) = pNode;
        (pNext != nullptr ? pNext->pPrev : m_pNodeTail) = pNode;
        ++m_nCount;
        return pNode;
    }

    void Unlink(CNode* pNode)
    {
        (pNode->pPrev != nullptr ? pNode->pPrev->pNext : m_pNodeHead) = pNode->pNext;
        (pNode->pNext != nullptr ? pNode->pNext->pPrev : m_pNodeTail) = pNode->pPrev;
        pNode->~CNode();
        m_plex.Free(pNode);
        if (--m_nCount == 0)
            m_plex.FreeAll();
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    CPlex<CNode> m_plex;
};
