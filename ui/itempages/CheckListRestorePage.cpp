/*
 * Creates the check list when the page is initialised but leaves its rows to FillRows on
 * activation. On destruction the item gives up the rows through ReleaseRows before the list behind
 * them goes.
 */
#include "ui/itempages/CheckListRestorePage.h"

#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CCheckListRestorePage, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCheckListRestorePage::CCheckListRestorePage(UINT nIDTemplate, DWORD nItemCode, DWORD dwListStyle, UINT nColumnTitle)
    : CItemPage(nIDTemplate, nItemCode, TRUE, IDC_ITEM_HELP), m_dwListStyle(dwListStyle), m_nColumnTitle(nColumnTitle),
      m_bFilled(FALSE)
{
}

BOOL CCheckListRestorePage::OnInitDialog()
{
    CItemPage::OnInitDialog();
    if (m_list.Create(this, IDC_ITEM_LIST_FRAME, IDC_ITEM_LIST, m_dwListStyle, TRUE))
        m_list.AddColumn(m_nColumnTitle, kListColumnWidth);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    return TRUE;
}

void CCheckListRestorePage::OnSetActive()
{
    RedrawNow();
    // The flag is set only on success, so a failed fill is tried again at the next activation.
    // After a success the rows are not refilled, and the user's ticks survive leaving the page.
    if (!m_bFilled && m_list.Exists() && FillRows(m_list.Rows()))
        m_bFilled = TRUE;
}

void CCheckListRestorePage::OnCheckAll()
{
    m_list.SetAllChecks(0);
}

void CCheckListRestorePage::OnUncheckAll()
{
    m_list.SetAllChecks(1);
}

void CCheckListRestorePage::OnDestroy()
{
    if (m_list.Exists())
        ReleaseRows(m_list.Rows());
    // Done while the page window still exists, because Destroy also removes the list's anchor from
    // the page.
    m_list.Destroy();
    CItemPage::OnDestroy();
}
