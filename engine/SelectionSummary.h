// CSelectionSummary: what the selection of the current job holds, in thirteen categories of data
// with their sizes and file counts; category 1 is held per name (one record per described
// program). The selection pages and the items' size workers fill it, the summary window reads
// it: every operation takes the summary's lock, so any thread may call it.
#pragma once

#include "mfc/CriticalSection.h"
#include "mfc/String.h"

#include <map>

class CSelectionSummary
{
public:
    enum { categoryCount = 13, namedCategory = 1 };
    struct CRecord
    {
        ULONGLONG uSize = 0;
        BOOL bSelected = FALSE;
        DWORD nCount = 0;
    };

    CSelectionSummary() = default;
    CSelectionSummary(const CSelectionSummary&) = delete;
    CSelectionSummary& operator=(const CSelectionSummary&) = delete;

    // For category 1 the named record is set (made when new) and the category's own slot stays
    // 0; the name is not looked at for the others. Categories outside 0 to 12 are ignored.
    void SetCategoryTotals(ULONGLONG uSize, int nCategory, LPCSTR pszName);
    void SetCategoryCount(DWORD nCount, int nCategory, LPCSTR pszName);
    // A category-1 name without a record is ignored.
    void SetCategorySelected(BOOL bSelected, int nCategory, LPCSTR pszName);
    // Sums over the selected records (category slots and named records).
    ULONGLONG GetTotalSize() const;
    DWORD GetTotalCount() const;
    // A copy of a record (zeroed when there is none).
    CRecord GetRecord(int nCategory, LPCSTR pszName) const;
    // Every record zeroed, every named record gone.
    void Clear();
    // What the size check gathered for a run of this selection (the files the run takes): it
    // stands for the pages' own figures until a figure of the selection changes.
    void SetCheckedTotals(ULONGLONG uSize, DWORD nCount);
    // FALSE when no check of the present selection is known.
    BOOL GetCheckedTotals(ULONGLONG& uSize, DWORD& nCount) const;

private:
    CRecord* Find(int nCategory, LPCSTR pszName, BOOL bCreate);

    mutable CCriticalSection m_lock;
    CRecord m_records[categoryCount];
    std::map<CString, CRecord> m_named;
    BOOL m_bChecked = FALSE;
    ULONGLONG m_uCheckedSize = 0;
    DWORD m_nCheckedCount = 0;
};
