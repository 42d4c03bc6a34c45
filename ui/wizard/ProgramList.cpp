/*
 * Builds a check-box list at the place of a page's placeholder control and wraps it in the rows
 * object that the Programs item works through. Create makes the window before the rows, and
 * Destroy first cuts the item's pointer to them, then removes window and objects.
 */
#include "ui/wizard/ProgramList.h"

#include "classlib/GPageDlg.h"
#include "controls/CheckListCtrl.h"
#include "engine/BackupManger.h"
#include "items/ProgramsItem.h"
#include "ui/itempages/CheckListCtrlRows.h"

namespace {

const DWORD kProgramListStyle = 0x5083044D;

}  // namespace

CProgramList::CProgramList() = default;

CProgramList::~CProgramList() = default;

BOOL CProgramList::Create(CGPageDlg* pPage, UINT nPlaceID, UINT nListID, HIMAGELIST hSmallImages,
                          const ProgramColumn* pColumns, int nColumns)
{
    CRect rect;
    pPage->GetDlgItem((int)nPlaceID)->GetWindowRect(rect);
    pPage->ScreenToClient(rect);
    m_pList = std::make_unique<CCheckListCtrl>();
    if (!m_pList->Create(pPage, rect, kProgramListStyle, nListID))
        return FALSE;
    m_pList->SetStateImages(1);
    if (hSmallImages != nullptr)
        m_pList->SetImageList(hSmallImages, LVSIL_SMALL);
    for (int i = 0; i < nColumns; ++i)
        m_pList->InsertColumn(LoadText(pColumns[i].nTitleID), pColumns[i].nWidth);
    m_pRows = std::make_unique<CCheckListCtrlRows>(*m_pList);
    // The top left corner stays fixed and the bottom right one follows the page's full width and
    // height.
    pPage->AddAnchor(m_pList->m_hWnd, CSize(0, 0), CSize(100, 100));
    return TRUE;
}

void CProgramList::Destroy(CGPageDlg* pPage)
{
    auto pItem = dynamic_cast<CProgramsItem*>(GetBackupManager().GetItem(CBackupManger::slotPrograms));
    // The item may already point to another list's rows, so only a pointer to these is cleared.
    if (pItem != nullptr && m_pRows != nullptr && pItem->m_pList == m_pRows.get())
        pItem->m_pList = nullptr;
    if (m_pList != nullptr && m_pList->m_hWnd != nullptr) {
        // The anchor is removed by window handle, so this must come before DestroyWindow.
        pPage->RemoveAnchor(m_pList->m_hWnd);
        m_pList->DestroyWindow();
    }
    m_pRows.reset();
    m_pList.reset();
}
