/*
 * Makes a check list over a page's placeholder and pairs it with the row adapter that the items
 * use. Create stores the list only once its window exists, so a non-null m_pList means that
 * creation succeeded. Destroy may be called early by the page; the destructor calls it again and
 * then finds nothing left to do.
 */
#include "ui/itempages/ItemCheckList.h"

#include "classlib/GPageDlgBase.h"
#include "engine/CurrentJob.h"

CItemCheckList::~CItemCheckList()
{
    Destroy();
}

BOOL CItemCheckList::Create(CGPageDlgBase* pPage, UINT nPlaceholder, UINT nID, DWORD dwStyle, BOOL bAnchor)
{
    CWnd* pPlace = pPage->GetDlgItem((int)nPlaceholder);
    if (pPlace == nullptr)
        return FALSE;
    CRect rect;
    pPlace->GetWindowRect(rect);
    // A child window is created in its parent's client coordinates, not in screen coordinates.
    pPage->ScreenToClient(rect);
    auto pList = std::make_unique<CCheckListCtrl>();
    // On failure the local pointer frees the control and the members stay untouched.
    if (!pList->Create(pPage, rect, dwStyle, nID))
        return FALSE;
    m_pPage = pPage;
    m_pList = std::move(pList);
    m_pList->SetStateImages(1);
    HIMAGELIST hImages = GetCurrentJob().GetItemImages().GetSafeHandle();
    if (hImages != nullptr)
        m_pList->SetImageList(hImages, LVSIL_SMALL);
    m_pRows = std::make_unique<CCheckListCtrlRows>(*m_pList);
    if (bAnchor)
        pPage->AddAnchor(m_pList->m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    return TRUE;
}

BOOL CItemCheckList::AddColumn(UINT nTitleID, int nWidth)
{
    if (m_pList == nullptr)
        return FALSE;
    CString strTitle;
    strTitle.LoadString(nTitleID);
    return m_pList->InsertColumn(strTitle, nWidth) >= 0;
}

void CItemCheckList::Destroy(CCheckListRows** ppItemRows)
{
    if (ppItemRows != nullptr && *ppItemRows == m_pRows.get())
        *ppItemRows = nullptr;
    if (m_pList != nullptr && m_pList->m_hWnd != nullptr) {
        // The anchor is removed by window handle, so this comes before DestroyWindow.
        if (m_pPage != nullptr && m_pPage->m_hWnd != nullptr)
            m_pPage->RemoveAnchor(m_pList->m_hWnd);
        m_pList->DestroyWindow();
    }
    // The adapter holds a reference to the list and therefore goes first.
    m_pRows.reset();
    m_pList.reset();
}

void CItemCheckList::SetAllChecks(int nMode)
{
    if (m_pList != nullptr)
        m_pList->SetAllChecks(nMode);
}
