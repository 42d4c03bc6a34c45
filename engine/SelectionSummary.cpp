/*
 * Keeps the size, count and selection of each category under one lock and adds up the selected
 * ones on request. The setters and GetRecord reach a record through Find, which takes no lock
 * itself, so its callers must hold it. Setters also compare old and new values: a difference
 * withdraws the checked totals, which therefore have to be stored after the figures they belong
 * to.
 */
#include "engine/SelectionSummary.h"

#include "mfc/SingleLock.h"

CSelectionSummary::CRecord* CSelectionSummary::Find(int nCategory, LPCSTR pszName, BOOL bCreate)
{
    if (nCategory < 0 || nCategory >= categoryCount)
        return nullptr;
    if (nCategory != namedCategory)
        return &m_records[nCategory];
    // A null name shares the record of the empty name.
    CString strName = pszName != nullptr ? pszName : "";
    auto it = m_named.find(strName);
    if (it != m_named.end())
        return &it->second;
    return bCreate ? &m_named[strName] : nullptr;
}

void CSelectionSummary::SetCategoryTotals(ULONGLONG uSize, int nCategory, LPCSTR pszName)
{
    CSingleLock lock(&m_lock, TRUE);
    if (CRecord* pRecord = Find(nCategory, pszName, TRUE)) {
        // A new named record starts at 0, so a first size of 500 withdraws the checked totals
        // while a first size of 0 keeps them.
        m_bChecked = m_bChecked && pRecord->uSize == uSize;
        pRecord->uSize = uSize;
        if (nCategory == namedCategory)
            m_records[namedCategory].uSize = 0;
    }
}

void CSelectionSummary::SetCategoryCount(DWORD nCount, int nCategory, LPCSTR pszName)
{
    CSingleLock lock(&m_lock, TRUE);
    if (CRecord* pRecord = Find(nCategory, pszName, TRUE)) {
        m_bChecked = m_bChecked && pRecord->nCount == nCount;
        pRecord->nCount = nCount;
        if (nCategory == namedCategory)
            m_records[namedCategory].nCount = 0;
    }
}

void CSelectionSummary::SetCategorySelected(BOOL bSelected, int nCategory, LPCSTR pszName)
{
    CSingleLock lock(&m_lock, TRUE);
    if (CRecord* pRecord = Find(nCategory, pszName, FALSE)) {
        m_bChecked = m_bChecked && pRecord->bSelected == bSelected;
        pRecord->bSelected = bSelected;
    }
}

ULONGLONG CSelectionSummary::GetTotalSize() const
{
    CSingleLock lock(&m_lock, TRUE);
    ULONGLONG uTotal = 0;
    for (const CRecord& record : m_records)
        uTotal += record.bSelected ? record.uSize : 0;
    // Sizes of 100 and 50 selected and 30 unselected give 150.
    for (const auto& named : m_named)
        uTotal += named.second.bSelected ? named.second.uSize : 0;
    return uTotal;
}

DWORD CSelectionSummary::GetTotalCount() const
{
    CSingleLock lock(&m_lock, TRUE);
    DWORD nTotal = 0;
    for (const CRecord& record : m_records)
        nTotal += record.bSelected ? record.nCount : 0;
    for (const auto& named : m_named)
        nTotal += named.second.bSelected ? named.second.nCount : 0;
    return nTotal;
}

CSelectionSummary::CRecord CSelectionSummary::GetRecord(int nCategory, LPCSTR pszName) const
{
    CSingleLock lock(&m_lock, TRUE);
    // The cast is harmless because Find inserts nothing when bCreate is FALSE.
    CRecord* pRecord = const_cast<CSelectionSummary*>(this)->Find(nCategory, pszName, FALSE);
    return pRecord != nullptr ? *pRecord : CRecord();
}

void CSelectionSummary::Clear()
{
    CSingleLock lock(&m_lock, TRUE);
    for (CRecord& record : m_records)
        record = CRecord();
    m_named.clear();
    // The checked figures keep their old values; only this flag marks them as void.
    m_bChecked = FALSE;
}

void CSelectionSummary::SetCheckedTotals(ULONGLONG uSize, DWORD nCount)
{
    CSingleLock lock(&m_lock, TRUE);
    m_bChecked = TRUE;
    m_uCheckedSize = uSize;
    m_nCheckedCount = nCount;
}

BOOL CSelectionSummary::GetCheckedTotals(ULONGLONG& uSize, DWORD& nCount) const
{
    CSingleLock lock(&m_lock, TRUE);
    // Both outputs are filled even when the result is FALSE, so callers must test it before using
    // them.
    uSize = m_uCheckedSize;
    nCount = m_nCheckedCount;
    return m_bChecked;
}
