/*
 * Shows the current job's exclusion patterns with their descriptions in a list, beside a check box
 * for automatic exclusion. Only the check box is a preference that Apply stores; the list is for
 * viewing. OnInitDialog creates the list, then its columns, then its rows, and fits the widths
 * last because they are measured from the rows. The list object lives from there until OnDestroy,
 * and m_pList is null when the list could not be made.
 */
#include "ui/dialogs/PrefPage_Exclusions.h"

#include "engine/CurrentJob.h"
#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"

#include <algorithm>

namespace {

// LVS_SHAREIMAGELISTS matters here: the images belong to the current job, and without it the list
// would destroy them along with its own window.
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                         LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER;
// The columns' least widths; the paths of this machine and their descriptions may widen them.
const int kPathWidth = 170;
const int kDescriptionWidth = 120;
// Room beside a cell's text: the list's drawing keeps 2 pixels after a row's image and 2 on each
// side of another column's text, and a little air.
const int kTextRoom = 8;
// The shared item image of an excluded entry.
const int kExclusionImage = 34;

}  // namespace

BEGIN_MESSAGE_MAP(CPrefPage_Exclusions, CPrefPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrefPage_Exclusions::CPrefPage_Exclusions(CWnd* pParent)
    : CPrefPage(IDD_PREF_EXCLUSIONS, IDS_PREFS_EXCLUSIONS, pParent),
      m_nAutoExclude(CheckOf(GetGlobals().m_settings.m_nAutoExclude))
{
}

void CPrefPage_Exclusions::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EXCLUSIONS_AUTO, m_nAutoExclude);
}

BOOL CPrefPage_Exclusions::OnInitDialog()
{
    CPrefPage::OnInitDialog();
    m_pList = std::make_unique<CCheckListCtrl>();
    // Without a list the page still opens and its check box works; the reset leaves m_pList null,
    // which OnDestroy tests for.
    if (!CreateListOverPlaceholder(*m_pList, this, IDC_EXCLUSIONS_FRAME, kListStyle, IDC_EXCLUSIONS_LIST)) {
        m_pList.reset();
        return TRUE;
    }
    CImageList& images = GetCurrentJob().GetItemImages();
    if (images.m_hImageList != nullptr)
        m_pList->SetImageList(images.m_hImageList, LVSIL_SMALL);
    CString strHeading;
    strHeading.LoadString(IDS_EXCLUSIONS_PATH);
    m_pList->InsertColumn(strHeading, kPathWidth);
    strHeading.LoadString(IDS_EXCLUSIONS_DESCRIPTION);
    m_pList->InsertColumn(strHeading, kDescriptionWidth);
    // The rows keep the order of the job's patterns.
    m_pList->EnableSorting(FALSE);
    FillList();
    FitColumns();
    return TRUE;
}

void CPrefPage_Exclusions::FillList()
{
    CCurrentJob& job = GetCurrentJob();
    // Showing the page can change the job: one with no patterns gets the built-in ones here, while
    // existing patterns are left alone.
    if (job.m_arrExcludePatterns.GetSize() == 0)
        job.BuildBuiltInExclusions();
    for (int i = 0; i < job.m_arrExcludePatterns.GetSize(); i++) {
        CString strPath = job.GetExclusionPath(i);
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // Adding at the current count keeps the rows without gaps when an earlier insertion
        // failed.
        item.iItem = m_pList->GetItemCount();
        item.pszText = const_cast<LPSTR>((LPCSTR)strPath);
        item.iImage = kExclusionImage;
        int nRow = m_pList->InsertItem(&item);
        if (nRow < 0)
            continue;
        // The row remembers its pattern's index, since the two can differ: if pattern 2 could not
        // be inserted, pattern 3 sits in row 2.
        m_pList->SetItemData(nRow, (DWORD_PTR)i);
        // There may be fewer labels than patterns; the rows beyond the last label keep an empty
        // description.
        if (i < job.m_arrExcludeLabels.GetSize())
            m_pList->SetItemText(job.m_arrExcludeLabels[i], nRow, 1);
    }
}

void CPrefPage_Exclusions::FitColumns()
{
    int nPathText = 0;
    int nDescriptionText = 0;
    for (int nRow = 0; nRow < m_pList->GetItemCount(); nRow++) {
        const CString strPath = m_pList->GetItemText(nRow, 0);
        const CString strDescription = m_pList->GetItemText(nRow, 1);
        // The message gives the width of the text alone, with no padding, so kTextRoom is added
        // below.
        nPathText = std::max(nPathText, (int)m_pList->SendMessage(LVM_GETSTRINGWIDTHA, 0, (LPARAM)(LPCSTR)strPath));
        nDescriptionText =
            std::max(nDescriptionText, (int)m_pList->SendMessage(LVM_GETSTRINGWIDTHA, 0, (LPARAM)(LPCSTR)strDescription));
    }
    // A path starts after the row's image, where the list puts the row's label.
    CRect rcBounds(0, 0, 0, 0), rcLabel(0, 0, 0, 0);
    // Only an existing row has rectangles to ask for. With an empty list both stay zero and the
    // least widths apply.
    if (m_pList->GetItemCount() > 0) {
        m_pList->GetItemRect(0, rcBounds, LVIR_BOUNDS);
        m_pList->GetItemRect(0, rcLabel, LVIR_LABEL);
    }
    // With the label 20 pixels in and a longest path of 200, the column gets 20 + 200 + 8 = 228; a
    // path of 100 would need only 128 and gets 170.
    const int nPath = std::max(kPathWidth, (int)(rcLabel.left - rcBounds.left) + nPathText + kTextRoom);
    const int nDescription = std::max(kDescriptionWidth, nDescriptionText + kTextRoom);
    CRect rcClient;
    m_pList->GetClientRect(rcClient);
    m_pList->SetColumnWidth(0, nPath);
    // The last column fills what is left: in a client width of 500 with a path column of 228 it
    // gets 272, unless its text needs more, and then the list scrolls sideways.
    m_pList->SetColumnWidth(1, std::max(nDescription, rcClient.Width() - nPath));
}

void CPrefPage_Exclusions::OnDestroy()
{
    // A parent gets WM_DESTROY before its child windows are destroyed, so the list's window is
    // still there. It is destroyed first, so that the object is not deleted while its window
    // exists.
    if (m_pList != nullptr && m_pList->m_hWnd != nullptr)
        m_pList->DestroyWindow();
    m_pList.reset();
    CPrefPage::OnDestroy();
}

void CPrefPage_Exclusions::Apply()
{
    GetGlobals().m_settings.m_nAutoExclude = m_nAutoExclude;
}
