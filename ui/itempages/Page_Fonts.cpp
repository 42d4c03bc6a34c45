/*
 * Lists font files with their sizes and keeps the total of the ticked ones in the summary. The
 * first activation makes the list, lets the item fill the rows, adds the sizes and counts; after
 * that the tick handlers only count again. Sizes are found by joining the fonts folder and the
 * name in the first column.
 */
#include "ui/itempages/Page_Fonts.h"

#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
#include "items/FontsItem.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

BEGIN_MESSAGE_MAP(CPage_Fonts, CItemPage)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_NOTIFY(CHECKLIST_CHANGE_NOTIFY, IDC_ITEM_LIST, OnListCheck)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const int kFileColumnWidth = 250;
const int kSizeColumnWidth = 100;

}  // namespace

CPage_Fonts::CPage_Fonts() : CItemPage(IDD_ITEM_FONTS, CFontsItem::itemCode, FALSE, IDC_ITEM_HELP), m_bFilled(FALSE)
{
}

BOOL CPage_Fonts::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_FONTS_LIST_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    Anchor({IDC_FONTS_TEXT}, CResizableLayout::kTopLeft);
    Anchor({IDC_FONTS_COUNT}, CResizableLayout::kBottomLeft);
    m_strFontsFolder = GetSpecialFolder(CSIDL_FONTS);
    // The backslash lets a file name be added directly: "C:\Windows\Fonts" becomes
    // "C:\Windows\Fonts\". An empty folder stays empty.
    if (!m_strFontsFolder.IsEmpty() && m_strFontsFolder.Right(1) != "\\")
        m_strFontsFolder += "\\";
    return TRUE;
}

void CPage_Fonts::OnSetActive()
{
    if (m_bFilled)
        return;
    CFontsItem* pItem = GetItemOf<CFontsItem>(CBackupManger::slotFonts);
    // The columns are added only together with a new list, so a later pass cannot double them. If
    // the list cannot be made, m_bFilled stays FALSE and the next activation tries again.
    if (!m_list.Exists()) {
        if (!m_list.Create(this, IDC_FONTS_LIST_FRAME, IDC_ITEM_LIST, kSortedListStyle, TRUE))
            return;
        m_list.AddColumn(IDS_FONTS_COLUMN_FILE, kFileColumnWidth);
        m_list.AddColumn(IDS_FONTS_COLUMN_SIZE, kSizeColumnWidth);
    }
    if (pItem != nullptr)
        pItem->FillPage(m_list.Rows());
    // The size each font has in this computer's fonts folder (none for a font missing here).
    for (int nRow = 0; nRow < m_list.GetCount(); ++nRow) {
        CString strPath = m_strFontsFolder + m_list.List()->GetItemText(nRow, 0);
        if (PathExists(strPath))
            m_list.List()->SetItemText(FormatFileSize(GetFileSize64(strPath)), nRow, 1);
    }
    CString strCount;
    strCount.Format("%d %s", m_list.GetCount(), (LPCSTR)LoadText(IDS_FONTS_COUNT_WORD));
    SetDlgItemText(IDC_FONTS_COUNT, strCount);
    UpdateSummary();
    m_bFilled = TRUE;
}

// Ticked fonts of 40000 and 60000 bytes beside an unticked one give 100000 bytes and a count of 2.
// The sizes are read from the disk again at each call, not from the size column.
void CPage_Fonts::UpdateSummary()
{
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    for (int nRow = 0; nRow < m_list.GetCount(); ++nRow) {
        if (m_list.List()->GetCheckState(nRow) != 2)
            continue;
        // A font that cannot be opened counts with no bytes.
        uSize += GetFileSize64(m_strFontsFolder + m_list.List()->GetItemText(nRow, 0));
        nCount++;
    }
    SetSummary(m_pInfo->nCategory, uSize, nCount);
}

void CPage_Fonts::OnCheckAll()
{
    // SetAllChecks does not use the numbering of GetCheckState: 0 is passed here to tick and 1
    // below to untick, while UpdateSummary looks for state 2.
    m_list.SetAllChecks(0);
    UpdateSummary();
}

void CPage_Fonts::OnUncheckAll()
{
    m_list.SetAllChecks(1);
    UpdateSummary();
}

void CPage_Fonts::OnListCheck(NMHDR*, LRESULT*)
{
    UpdateSummary();
}

void CPage_Fonts::OnDestroy()
{
    CFontsItem* pItem = GetItemOf<CFontsItem>(CBackupManger::slotFonts);
    // Passing the pointer's address lets Destroy change the item's own m_pList; without an item it
    // gets null.
    m_list.Destroy(pItem != nullptr ? &pItem->m_pList : nullptr);
    CItemPage::OnDestroy();
}
