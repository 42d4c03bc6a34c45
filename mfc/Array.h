// CArray: a growable array of elements of any type, serialised as the count and then the
// elements (SerializeElements). The arrays of the class library derive from it.
#pragma once

#include "mfc/Afx.h"
#include "mfc/Archive.h"
#include "mfc/MemoryException.h"
#include "mfc/Object.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    CArray() = default;
    ~CArray() override { RemoveAll(); }

    // The buffer is owned: copies go through Copy.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    // Number of elements the buffer holds before it has to grow.
    INT_PTR GetAllocSize() const { return m_nMaxSize; }

    // New elements are value-initialised (zero for plain types); dropped ones are destroyed.
    // nGrowBy >= 1 fixes the growth step, 0 returns to the automatic step and -1 keeps it.
    // Like every edit below, a negative size or index leaves the array as it is.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        ASSERT(nNewSize >= 0);
        if (nNewSize < 0)
            return;
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize == 0) {
            Destroy(0, m_nSize);
            ::operator delete(m_pData);
            m_pData = nullptr;
            m_nSize = m_nMaxSize = 0;
            return;
        }
        if (nNewSize > m_nMaxSize) {
            INT_PTR nStep = m_nGrowBy;
            if (nStep == 0)
                nStep = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
            INT_PTR nNewMax = m_nMaxSize + nStep;
            Reallocate(nNewSize > nNewMax ? nNewSize : nNewMax);
        }
        if (nNewSize > m_nSize)
            Construct(m_nSize, nNewSize);
        else
            Destroy(nNewSize, m_nSize);
        m_nSize = nNewSize;
    }

    // Shrinks the buffer to the elements in use.
    void FreeExtra()
    {
        if (m_nSize == 0)
            SetSize(0);
        else if (m_nSize != m_nMaxSize)
            Reallocate(m_nSize);
    }

    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(INT_PTR nIndex) const
    {
        ASSERT(nIndex >= 0 && nIndex < m_nSize);
        return m_pData[nIndex];
    }
    TYPE& GetAt(INT_PTR nIndex)
    {
        ASSERT(nIndex >= 0 && nIndex < m_nSize);
        return m_pData[nIndex];
    }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement)
    {
        ASSERT(nIndex >= 0 && nIndex < m_nSize);
        m_pData[nIndex] = newElement;
    }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // The new element may live in this array: it is copied before the buffer moves.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        ASSERT(nIndex >= 0);
        if (nIndex < 0)
            return;
        TYPE value(newElement);
        if (nIndex >= m_nSize)
            SetSize(SizeFor(nIndex, 1));
        m_pData[nIndex] = std::move(value);
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }

    // Appends the elements of src (which may be this array); returns the index of the first.
    INT_PTR Append(const CArray& src)
    {
        INT_PTR nOldSize = m_nSize;
        INT_PTR nCount = src.m_nSize;
        SetSize(nOldSize + nCount);
        for (INT_PTR i = 0; i < nCount; ++i)
            m_pData[nOldSize + i] = src.m_pData[i];
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        if (this == &src)
            return;
        SetSize(src.m_nSize);
        std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData);
    }

    // Inserts nCount copies at nIndex; past the end the array grows up to there first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        ASSERT(nIndex >= 0 && nCount >= 0);
        if (nIndex < 0 || nCount <= 0)
            return;
        TYPE value(newElement);
        INT_PTR nOldSize = m_nSize;
        if (nIndex >= nOldSize) {
            SetSize(SizeFor(nIndex, nCount));
        } else {
            SetSize(SizeFor(nOldSize, nCount));
            std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
        }
        std::fill(m_pData + nIndex, m_pData + nIndex + nCount, value);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        ASSERT(pNewArray != nullptr && nStartIndex >= 0);
        if (pNewArray == nullptr || nStartIndex < 0 || pNewArray->m_nSize == 0)
            return;
        if (pNewArray == this) {
            CArray copy;
            copy.Copy(*this);
            InsertAt(nStartIndex, &copy);
            return;
        }
        InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->m_nSize);
        for (INT_PTR i = 1; i < pNewArray->m_nSize; ++i)
            m_pData[nStartIndex + i] = pNewArray->m_pData[i];
    }

    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        // Compared without adding, so that a huge count cannot wrap round.
        ASSERT(nIndex >= 0 && nCount >= 0 && nCount <= m_nSize - nIndex);
        if (nCount <= 0 || nIndex < 0 || nCount > m_nSize - nIndex)
            return;
        std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
        Destroy(m_nSize - nCount, m_nSize);
        m_nSize -= nCount;
    }

    // Loading replaces the contents. The buffer grows with the data actually read (plain values
    // in pieces of 64 KB, other elements one by one), so a corrupt count ends at the end of the
    // data instead of in a huge allocation. After a failure the array keeps the pieces read
    // completely, among them every object read, for the caller to delete.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD)m_nSize);
            SerializeElements<TYPE>(ar, m_pData, m_nSize);
            return;
        }
        DWORD nCount = ar.ReadCount();
        RemoveAll();
        const INT_PTR nChunk = kRawChunk ? std::max<INT_PTR>(1, 0x10000 / (INT_PTR)sizeof(TYPE)) : 1;
        for (DWORD nDone = 0; nDone < nCount;) {
            INT_PTR n = (INT_PTR)std::min<DWORD>(nCount - nDone, (DWORD)nChunk);
            INT_PTR nOldSize = m_nSize;
            ReserveForLoad(nOldSize + n, nCount);
            SetSize(nOldSize + n);
            try {
                SerializeElements<TYPE>(ar, m_pData + nOldSize, n);
            } catch (...) {
                SetSize(nOldSize);
                throw;
            }
            nDone += (DWORD)n;
        }
    }

private:
    // Plain values are read in pieces; anything else, object pointers included, one by one.
    static constexpr bool kRawChunk =
        std::is_trivially_copyable<TYPE>::value && !std::is_same<TYPE, CObject*>::value;
    static constexpr INT_PTR kMaxIndex = (INT_PTR)(((size_t)-1) >> 1);
    static_assert(alignof(TYPE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "elements need no extended alignment");

    // The size that holds nCount elements from nStart on; a size past the largest index (which
    // would wrap round to a negative one) is refused like any other impossible allocation.
    static INT_PTR SizeFor(INT_PTR nStart, INT_PTR nCount)
    {
        if (nCount > kMaxIndex - nStart)
            AfxThrowMemoryException();
        return nStart + nCount;
    }

    // Doubles the buffer while loading, from about 64 KB up, never past the stored count.
    void ReserveForLoad(INT_PTR nNeeded, DWORD nTotal)
    {
        if (nNeeded <= m_nMaxSize)
            return;
        INT_PTR nWant = std::max<INT_PTR>(1, 0x10000 / (INT_PTR)sizeof(TYPE));
        if (m_nMaxSize <= kMaxIndex / 2)
            nWant = std::max(nWant, m_nMaxSize * 2);
        if ((ULONGLONG)nWant > nTotal)
            nWant = (INT_PTR)nTotal;
        Reallocate(std::max(nWant, nNeeded));
    }

    // Moves the elements into a buffer of nNewMax slots (nNewMax >= m_nSize).
    void Reallocate(INT_PTR nNewMax)
    {
        if ((size_t)nNewMax > (size_t)-1 / sizeof(TYPE) / 2)
            AfxThrowMemoryException();
        TYPE* pNewData = static_cast<TYPE*>(::operator new((size_t)nNewMax * sizeof(TYPE), std::nothrow));
        if (pNewData == nullptr)
            AfxThrowMemoryException();
        INT_PTR i = 0;
        try {
            for (; i < m_nSize; ++i)
                new (pNewData + i) TYPE(std::move_if_noexcept(m_pData[i]));
        } catch (...) {
            for (INT_PTR j = 0; j < i; ++j)
                pNewData[j].~TYPE();
            ::operator delete(pNewData);
            throw;
        }
        Destroy(0, m_nSize);
        ::operator delete(m_pData);
        m_pData = pNewData;
        m_nMaxSize = nNewMax;
    }

    // Builds value-initialised elements in the unused slots [nFrom, nTo).
    void Construct(INT_PTR nFrom, INT_PTR nTo)
    {
        INT_PTR i = nFrom;
        try {
            for (; i < nTo; ++i)
                new (m_pData + i) TYPE();
        } catch (...) {
            Destroy(nFrom, i);
            throw;
        }
    }

    void Destroy(INT_PTR nFrom, INT_PTR nTo)
    {
        for (INT_PTR i = nFrom; i < nTo; ++i)
            m_pData[i].~TYPE();
    }

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;  // 0: automatic
};
