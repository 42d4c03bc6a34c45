/*
 * Carries the frame that the applications pages share: a programs list, a nested container with
 * two information pages, and the header picture. A derived page calls OnInitDialog here, then
 * CreateInfoPages, and sets m_bInitialised once its controls exist. A row's item data leads from
 * the list to a program, which the derived page can hand to the details page. Destroying the list
 * also clears that program.
 */
#include "ui/wizard/Page_AppsPage.h"

#include "classlib/MemDC.h"
#include "controls/CheckListCtrl.h"
#include "engine/BackupManger.h"
#include "items/ProgramsItem.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_AppDetailsPane.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_AppsPage, CGPageDlg)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_AppsPage::CPage_AppsPage(UINT nIDTemplate, UINT nListPlaceID, UINT nPagesPlaceID)
    : CGPageDlg(nIDTemplate), m_pDetails(nullptr), m_bInitialised(FALSE), m_nListPlaceID(nListPlaceID),
      m_nPagesPlaceID(nPagesPlaceID)
{
}

BOOL CPage_AppsPage::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    m_header.Load(IDB_APPS_HEADER);
    AddAnchor(m_nListPlaceID, CSize(0, 0), CSize(100, 100));
    // Anchored to the right edge at both sides, so the container keeps its width and the list
    // takes up the extra space.
    AddAnchor(m_nPagesPlaceID, CSize(100, 0), CSize(100, 100));
    return TRUE;
}

void CPage_AppsPage::CreateInfoPages(UINT nIntroID, CGPageDlg* pIntro, UINT nDetailsID, CPage_AppDetailsPane* pDetails)
{
    // The function takes over both pages whatever happens, so without a container it has to delete
    // them itself. m_pDetails then stays NULL, which the other methods check for.
    if (!CreateNestedPages(m_pages, this, m_nPagesPlaceID)) {
        delete pIntro;
        delete pDetails;
        return;
    }
    // The order of insertion has to match the enum: introduction 0, details 1.
    m_pages.InsertPage(nIntroID, pIntro, GPAGE_HIDEBAR);
    m_pDetails = pDetails;
    // A negative index means the page was not inserted, so the pointer is dropped rather than used
    // later.
    if (m_pages.InsertPage(nDetailsID, m_pDetails, GPAGE_HIDEBAR) < 0)
        m_pDetails = nullptr;
    m_pages.SetPage(pageIntroduction);
}

CDataApplicationObject* CPage_AppsPage::ProgramSelectedBy(const NMHDR* pNMHDR) const
{
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    CCheckListCtrl* pList = m_programs.GetList();
    // An index of -1 stands for a change to all rows and names no program. The test of the new
    // state leaves out rows that lose the selection and changes of a check box alone.
    if (pList == nullptr || pView->iItem < 0 || pView->iItem >= pList->GetItemCount() ||
        (pView->uNewState & LVIS_SELECTED) == 0)
        return nullptr;
    return reinterpret_cast<CDataApplicationObject*>(pList->GetItemData(pView->iItem));
}

void CPage_AppsPage::DestroyList()
{
    m_programs.Destroy(this);
    // The details page must not keep a program once the list it was chosen from is gone.
    if (m_pDetails != nullptr)
        m_pDetails->SetProgram(nullptr);
}

CProgramsItem* CPage_AppsPage::GetProgramsItem()
{
    // The cast gives NULL when the slot holds no item or one of another class, so callers test the
    // result.
    return dynamic_cast<CProgramsItem*>(GetBackupManager().GetItem(CBackupManger::slotPrograms));
}

void CPage_AppsPage::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    // Sizes that arrive before the derived page has finished its setup are ignored, since the
    // container may not exist yet.
    if (nType != SIZE_MINIMIZED && m_bInitialised)
        MoveOverControl(m_pages, this, m_nPagesPlaceID);
}

BOOL CPage_AppsPage::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPage_AppsPage::OnPaint()
{
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    m_header.Paint(&dc, client);
}

void CPage_AppsPage::OnDestroy()
{
    // WM_DESTROY reaches a window before its children are destroyed, so the list and the details
    // page can still be used here.
    DestroyList();
    m_header.Free();
    CGPageDlg::OnDestroy();
}
