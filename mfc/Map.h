// CMap: a hash table from keys to values, with the hashing and the walk order the stored map
// files depend on. Each bucket holds a chain with the newest key at its head; a walk
// (GetStartPosition/GetNextAssoc) runs the buckets in order, each chain from head to tail.
// Serialised as the count and then each pair in walk order, key first; loading sets each pair
// into the map, so pairs already there stay and a key read again takes the loaded value. Each
// pair read goes to the head of its chain, so a loaded map walks its chains in the reverse of the
// stored order. The maps of the class library derive from it; none owns its values.
// A map that is to hold far more pairs than buckets can keep an index of its pairs by their whole
// hash value besides (KeepHashIndex): the buckets, and so the walk order, stay as they are, but a
// key is found without walking its bucket's long chain.
#pragma once

#include "mfc/Afx.h"
#include "mfc/Archive.h"
#include "mfc/MemoryException.h"
#include "mfc/Object.h"
#include "mfc/Plex.h"
#include "mfc/String.h"

#include <memory>
#include <new>
#include <string.h>
#include <type_traits>
#include <unordered_map>
#include <utility>

// Hash values of keys. Strings: h = h * 33 + c over the bytes, each byte sign-extended as the
// original compiler's signed char did. Integers and pointers: the value shifted right by 4,
// integers taken as 32 bits so that both targets hash alike.
inline UINT HashKey(const char* key, size_t nLength)
{
    UINT nHash = 0;
    for (size_t i = 0; i < nLength; ++i)
        nHash = nHash * 33 + (UINT)(int)(signed char)key[i];
    return nHash;
}

inline UINT HashKey(const CString& key)
{
    return HashKey((LPCSTR)key, (size_t)key.GetLength());
}

template <class ARG_KEY>
UINT HashKey(ARG_KEY key)
{
    if constexpr (std::is_convertible<ARG_KEY, LPCSTR>::value) {
        LPCSTR psz = key;
        return HashKey(psz, strlen(psz));
    } else if constexpr (std::is_integral<ARG_KEY>::value || std::is_enum<ARG_KEY>::value) {
        return (UINT)((DWORD)key >> 4);
    } else {
        static_assert(std::is_pointer<ARG_KEY>::value, "no HashKey for this key type");
        return (UINT)((DWORD_PTR)key >> 4);
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
    struct CAssoc
    {
        CAssoc* pNext;
        UINT nHashValue;  // before the modulo, so that a rehash needs no new hashing
        KEY key;
        VALUE value;
    };

public:
    // nBlockSize: how many pairs are allocated at a time.
    explicit CMap(INT_PTR nBlockSize = 10) : m_plex(nBlockSize) {}
    ~CMap() override { RemoveAll(); }

    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Sets the number of buckets (17 by default); best chosen a prime a little above the
    // expected count. Pairs already present move to their new buckets in walk order.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        ASSERT(nHashSize > 0);
        if (nHashSize == 0)
            return;
        CAssoc** pOldTable = m_pHashTable;
        UINT nOldSize = m_nHashTableSize;
        m_pHashTable = nullptr;
        m_nHashTableSize = nHashSize;
        if (bAllocNow || m_nCount > 0) {
            try {
                AllocTable();
            } catch (...) {
                m_pHashTable = pOldTable;
                m_nHashTableSize = nOldSize;
                throw;
            }
        }
        if (pOldTable == nullptr)
            return;
        for (UINT nBucket = 0; nBucket < nOldSize; ++nBucket) {
            for (CAssoc* pAssoc = pOldTable[nBucket]; pAssoc != nullptr;) {
                CAssoc* pNext = pAssoc->pNext;
                CAssoc*& rHead = m_pHashTable[pAssoc->nHashValue % m_nHashTableSize];
                pAssoc->pNext = rHead;
                rHead = pAssoc;
                pAssoc = pNext;
            }
        }
        delete[] pOldTable;
    }

    // From now on every pair is found through an index by its whole hash value as well.
    void KeepHashIndex()
    {
        if (m_pIndex)
            return;
        std::unique_ptr<CIndex> pIndex(new CIndex);
        pIndex->reserve((size_t)m_nCount);
        for (UINT nBucket = 0; m_pHashTable != nullptr && nBucket < m_nHashTableSize; ++nBucket)
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
                pIndex->emplace(pAssoc->nHashValue, pAssoc);
        m_pIndex = std::move(pIndex);
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nBucket, nHash;
        CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
        if (pAssoc == nullptr)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }

    // The value of key, added (value-initialised) when the key is new.
    VALUE& operator[](ARG_KEY key)
    {
        UINT nBucket, nHash;
        CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
        if (pAssoc != nullptr)
            return pAssoc->value;
        return NewAssoc(nHash, key, VALUE())->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    // Adds a pair whose key the caller knows is not in the map, without searching its bucket:
    // at the head of the bucket, where SetAt puts a new key.
    void SetAtNew(ARG_KEY key, ARG_VALUE newValue) { NewAssoc(HashKey(key), key, VALUE(newValue)); }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_pHashTable == nullptr)
            return FALSE;
        UINT nHash = HashKey(key);
        for (CAssoc** ppAssoc = &m_pHashTable[nHash % m_nHashTableSize]; *ppAssoc != nullptr;
             ppAssoc = &(*ppAssoc)->pNext) {
            CAssoc* pAssoc = *ppAssoc;
            if (pAssoc->nHashValue == nHash && pAssoc->key == key) {
                *ppAssoc = pAssoc->pNext;
                if (m_pIndex)
                    ForgetInIndex(pAssoc);
                pAssoc->~CAssoc();
                m_plex.Free(pAssoc);
                if (--m_nCount == 0)
                    RemoveAll();
                return TRUE;
            }
        }
        return FALSE;
    }

    // Keeps the table size set by InitHashTable.
    void RemoveAll()
    {
        if (m_pHashTable != nullptr) {
            for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket)
                for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;) {
                    CAssoc* pNext = pAssoc->pNext;
                    pAssoc->~CAssoc();
                    pAssoc = pNext;
                }
            delete[] m_pHashTable;
            m_pHashTable = nullptr;
        }
        if (m_pIndex)
            m_pIndex->clear();
        m_nCount = 0;
        m_plex.FreeAll();
    }

    // NULL for an empty map; otherwise a start for GetNextAssoc.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // Gives the pair at rNextPosition and moves it on; NULL after the last pair.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        ASSERT(rNextPosition != nullptr && m_pHashTable != nullptr);
        CAssoc* pAssoc = reinterpret_cast<CAssoc*>(rNextPosition);
        if (rNextPosition == BEFORE_START_POSITION)
            pAssoc = FirstInBucket(0);
        CAssoc* pNext = pAssoc->pNext;
        if (pNext == nullptr)
            pNext = FirstInBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
        rNextPosition = reinterpret_cast<POSITION>(pNext);
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD)m_nCount);
            if (m_pHashTable == nullptr)
                return;
            for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket)
                for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
                    SerializeElements<KEY>(ar, &pAssoc->key, 1);
                    SerializeElements<VALUE>(ar, &pAssoc->value, 1);
                }
            return;
        }
        DWORD nCount = ar.ReadCount();
        for (DWORD i = 0; i < nCount; ++i) {
            KEY newKey = KEY();
            VALUE newValue = VALUE();
            SerializeElements<KEY>(ar, &newKey, 1);
            SerializeElements<VALUE>(ar, &newValue, 1);
            SetAt(newKey, newValue);
        }
    }

private:
    void AllocTable()
    {
        m_pHashTable = new (std::nothrow) CAssoc*[m_nHashTableSize]();
        if (m_pHashTable == nullptr)
            AfxThrowMemoryException();
    }

    typedef std::unordered_multimap<UINT, CAssoc*> CIndex;

    // A new pair at the head of its bucket.
    CAssoc* NewAssoc(UINT nHash, ARG_KEY key, VALUE&& value)
    {
        if (m_pHashTable == nullptr)
            AllocTable();
        CAssoc*& rHead = m_pHashTable[nHash % m_nHashTableSize];
        void* p = m_plex.Allocate();
        CAssoc* pAssoc;
        try {
            pAssoc = new (p) CAssoc{rHead, nHash, KEY(key), std::move(value)};
        } catch (...) {
            m_plex.Free(p);
            throw;
        }
        if (m_pIndex) {
            try {
                m_pIndex->emplace(nHash, pAssoc);
            } catch (...) {
                pAssoc->~CAssoc();
                m_plex.Free(p);
                throw;
            }
        }
        rHead = pAssoc;
        ++m_nCount;
        return pAssoc;
    }

    void ForgetInIndex(CAssoc* pAssoc)
    {
        auto range = m_pIndex->equal_range(pAssoc->nHashValue);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == pAssoc) {
                m_pIndex->erase(it);
                return;
            }
    }

    CAssoc* GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHash) const
    {
        nHash = HashKey(key);
        nBucket = nHash % m_nHashTableSize;
        if (m_pHashTable == nullptr)
            return nullptr;
        if (m_pIndex) {
            auto range = m_pIndex->equal_range(nHash);
            for (auto it = range.first; it != range.second; ++it)
                if (it->second->key == key)
                    return it->second;
            return nullptr;
        }
        for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
            if (pAssoc->nHashValue == nHash && pAssoc->key == key)
                return pAssoc;
        return nullptr;
    }

    // The first pair in buckets nBucket onwards, or NULL.
    CAssoc* FirstInBucket(UINT nBucket) const
    {
        for (; nBucket < m_nHashTableSize; ++nBucket)
            if (m_pHashTable[nBucket] != nullptr)
                return m_pHashTable[nBucket];
        return nullptr;
    }

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    CPlex<CAssoc> m_plex;
    std::unique_ptr<CIndex> m_pIndex;
};
