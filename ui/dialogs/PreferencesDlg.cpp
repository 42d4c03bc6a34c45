/*
 * Builds the preference pages and a tree to choose among them, then runs the checking and storing
 * when the dialog closes with OK. A page number serves as index for the page objects, the tree
 * items and their labels, and travels as item data in the tree, so the enum, kLabels and NewPage
 * must agree. Selecting a tree item switches the page through OnTreeSelChanged; SelectPage does
 * the same from code. OK and the message from the General page share StorePages.
 */
#include "ui/dialogs/PreferencesDlg.h"

#include "foundation/RunLog.h"
#include "mfc/PaintDC.h"
#include "mfc/Pen.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/dialogs/PrefPage_Backup.h"
#include "ui/dialogs/PrefPage_Disc.h"
#include "ui/dialogs/PrefPage_Exclusions.h"
#include "ui/dialogs/PrefPage_General.h"
#include "ui/dialogs/PrefPage_Mail.h"
#include "ui/dialogs/PrefPage_Restore.h"
#include "ui/dialogs/PrefPage_Sounds.h"

namespace {

const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
// Every button of the page host; its bar stays hidden.
const UINT kPagesFlags = 0xFFFF;
const COLORREF kPagesBackground = 0xC8C8C8;
const COLORREF kPageFrame = 0xAAAAAA;

// Tree labels by page; Sounds sits beneath General.
const UINT kLabels[CPreferencesDlg::pageCount] = {IDS_PREFS_GENERAL, IDS_PREFS_BACKUP,  IDS_PREFS_DISC,
                                                  IDS_PREFS_RESTORE, IDS_PREFS_MAIL,    IDS_PREFS_SOUNDS,
                                                  IDS_PREFS_EXCLUSIONS};

// Makes the object for a page number; the default branch covers pageExclusions, so a page added to
// the enum needs its own case or it would become a second Exclusions page.
CPrefPage* NewPage(int nPage)
{
    switch (nPage) {
    case CPreferencesDlg::pageGeneral:
        return new CPrefPage_General;
    case CPreferencesDlg::pageBackup:
        return new CPrefPage_Backup;
    case CPreferencesDlg::pageDisc:
        return new CPrefPage_Disc;
    case CPreferencesDlg::pageRestore:
        return new CPrefPage_Restore;
    case CPreferencesDlg::pageMail:
        return new CPrefPage_Mail;
    case CPreferencesDlg::pageSounds:
        return new CPrefPage_Sounds;
    default:
        return new CPrefPage_Exclusions;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CPreferencesDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDHELP, OnHelp)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PREFS_TREE, OnTreeSelChanged)
    ON_MESSAGE(WM_PREFS_SHOW_PAGE, OnShowPage)
    ON_MESSAGE(WM_PREFS_APPLY_AND_CLOSE, OnApplyAndClose)
END_MESSAGE_MAP()

CPreferencesDlg::CPreferencesDlg(CWnd* pParent) : CDialog(IDD_PREFERENCES, pParent), m_nStartPage(pageGeneral)
{
    // Null marks a page or item that does not exist, which GetPage, SelectPage and StorePages rely
    // on if creation fails.
    for (int i = 0; i < pageCount; i++) {
        m_apPages[i] = nullptr;
        m_ahItems[i] = nullptr;
    }
}

CPrefPage* CPreferencesDlg::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < pageCount ? m_apPages[nPage] : nullptr;
}

BOOL CPreferencesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDHELP, IDOK, IDCANCEL});

    m_caption.SetRectFromDlgItem(IDC_PREFS_CAPTION, this);
    m_caption.SetColors(0x373737, 0xCE9A7B, 0xFFFFFF);
    m_caption.SetGradientColors(0xFFF3EF, 0xFFFFFF);
    m_caption.LoadText(IDS_PREFS_CAPTION);

    // The pages are made before the tree, so that a selection in the tree already has pages to
    // switch.
    CreatePages();
    CreateTree();
    if (m_nStartPage >= 0 && m_nStartPage < pageCount)
        SelectPage(m_nStartPage);
    return TRUE;
}

void CPreferencesDlg::CreatePages()
{
    m_pages.SetBtnColors(0x947061, 0xDBF7F7);
    // After a failure the dialog still opens, with every page pointer null; StorePages then has
    // nothing to check or store.
    if (!m_pages.Create(this, PlaceholderRect(this, IDC_PREFS_PAGES_FRAME), IDC_PREFS_PAGES, kPagesFlags)) {
        LogPrintf("Fail To Create GProperities");
        return;
    }
    m_pages.SetControlColorBg(kPagesBackground);
    m_pages.SetControlVisible(FALSE);
    for (int i = 0; i < pageCount; i++) {
        CPrefPage* pPage = NewPage(i);
        UINT nTemplate = pPage->GetTemplateId();
        // A negative index means the page was not inserted; its pointer stays null and the loops
        // over the pages pass it by.
        if (m_pages.InsertPage(nTemplate, pPage, GPAGE_HIDEBAR) >= 0)
            m_apPages[i] = pPage;
    }
}

void CPreferencesDlg::CreateTree()
{
    if (!m_tree.Create(kTreeStyle, PlaceholderRect(this, IDC_PREFS_TREE_FRAME), this, IDC_PREFS_TREE)) {
        CPromptLayer::MessageBox("Failed to create Tree Control view\n", nullptr, MB_OK, m_hWnd);
        return;
    }
    m_tree.Intilize();
    for (int i = 0; i < pageCount; i++) {
        CString strLabel;
        strLabel.LoadString(kLabels[i]);
        // General comes first in the enum, so its item exists by the time Sounds (number 5) asks
        // for it as parent.
        HTREEITEM hParent = i == pageSounds ? m_ahItems[pageGeneral] : TVI_ROOT;
        m_ahItems[i] = m_tree.InsertItem(strLabel, hParent);
        // The page number kept in the item is what OnTreeSelChanged reads back.
        m_tree.SetItemData(m_ahItems[i], (DWORD_PTR)i);
    }
    m_tree.ExpandBranch(m_ahItems[pageGeneral]);
}

void CPreferencesDlg::SelectPage(int nPage)
{
    // A changed selection notifies OnTreeSelChanged, which already switches the page. The second
    // step covers a missing tree or an item that was selected before, and does nothing when the
    // page is already current.
    if (m_tree.m_hWnd != nullptr && m_ahItems[nPage] != nullptr)
        m_tree.SelectItem(m_ahItems[nPage]);
    if (m_pages.m_hWnd != nullptr && m_pages.GetCurrentPage() != nPage)
        m_pages.SetPage(nPage);
}

void CPreferencesDlg::OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult)
{
    const NMTREEVIEWA* pView = reinterpret_cast<const NMTREEVIEWA*>(pHeader);
    // The new item is null when the tree merely loses its selection; the current page then stays.
    if (pView->itemNew.hItem != nullptr && m_pages.m_hWnd != nullptr)
        m_pages.SetPage((int)m_tree.GetItemData(pView->itemNew.hItem));
    *pResult = 0;
}

LRESULT CPreferencesDlg::OnShowPage(WPARAM wParam, LPARAM)
{
    for (int i = 0; i < pageCount; i++) {
        // The message names a page by its dialog template, not by its Page number, so the template
        // is searched for. An unknown one changes nothing.
        if (m_apPages[i] != nullptr && m_apPages[i]->GetTemplateId() == (UINT)wParam)
            SelectPage(i);
    }
    return 0;
}

BOOL CPreferencesDlg::StorePages()
{
    // Checking and storing are separate passes on purpose. If Mail (number 4) refuses, General
    // (number 0) has not been stored yet; a single pass would leave the preferences half changed.
    for (CPrefPage* pPage : m_apPages) {
        if (pPage != nullptr && !pPage->CheckValues())
            return FALSE;
    }
    for (CPrefPage* pPage : m_apPages) {
        if (pPage != nullptr)
            pPage->Apply();
    }
    return TRUE;
}

void CPreferencesDlg::OnOK()
{
    if (StorePages())
        EndDialog(IDOK);
}

LRESULT CPreferencesDlg::OnApplyAndClose(WPARAM, LPARAM)
{
    // The result goes back to the page that sent the message, which continues only on TRUE.
    if (!StorePages())
        return FALSE;
    // EndDialog only marks the modal loop to end; the windows still exist when the sending page
    // gets its answer, so it can finish its handler.
    EndDialog(IDOK);
    return TRUE;
}

void CPreferencesDlg::OnHelp()
{
    ShowHelpTopic("preferences.html", ::GetDesktopWindow());
}

BOOL CPreferencesDlg::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased; OnPaint fills the whole client area itself, and erasing
    // first would flicker.
    return TRUE;
}

void CPreferencesDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(rcClient);
    dc.FillSolidRect(rcClient, RGB(255, 255, 255));
    m_caption.Draw(&dc);
    CRect rcFrame = PlaceholderRect(this, IDC_PREFS_PAGES_FRAME);
    // Grown by one pixel so the frame runs just outside the page host instead of beneath it. A
    // place of (100,40)-(500,400) becomes (99,39)-(501,401); Rectangle leaves out the right and
    // bottom edge, so the lines lie at x = 99 and x = 500.
    rcFrame.InflateRect(1, 1);
    // Width 0 gives a line of one pixel in any mapping mode.
    CPen pen(PS_SOLID, 0, kPageFrame);
    CPen* pOldPen = dc.SelectObject(&pen);
    HGDIOBJ hOldBrush = dc.SelectObject(::GetStockObject(WHITE_BRUSH));
    dc.Rectangle(rcFrame);
    // The old objects go back before the function ends, because the pen is destroyed ahead of the
    // device context and must not be selected in it then.
    dc.SelectObject(hOldBrush);
    dc.SelectObject(pOldPen);
}
