/*
 * Gives the backup and restore pages of an item their common frame and the helpers that derived
 * pages call. OnInitDialog prepares the caption, the help button and the other buttons, and sets
 * m_bInitialised last, which lets OnSize start placing the caption. OnPaint draws the background
 * and caption, with erasing suppressed, and OnCommand takes the help button's click before the
 * base class routes it. A derived page calls the base OnInitDialog before it anchors its own
 * controls.
 */
#include "ui/itempages/ItemPage.h"

#include "classlib/MemDC.h"
#include "engine/CurrentJob.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/RestorePageOptions.h"
#include "ui/wizard/WizardPages.h"

namespace {

// The band covers y 0 to 21 and its text y 2 to 20, in client pixels.
const int kCaptionBottom = 21;
const int kCaptionTextBottom = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CItemPage, CGPageDlg)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CItemPage::CItemPage(UINT nIDTemplate, DWORD nItemCode, BOOL bRestore, UINT nHelpButton)
    : CGPageDlg(nIDTemplate), m_pInfo(FindItemPageInfo(nItemCode)), m_nTemplate(nIDTemplate), m_bRestore(bRestore), m_nHelpButton(nHelpButton),
      m_bInitialised(FALSE)
{
}

BOOL CItemPage::OnKillActive()
{
    return TRUE;
}

CString CItemPage::GetHelpPane() const
{
    // A code without a table entry gives an empty pane name.
    if (m_pInfo == nullptr)
        return "";
    return m_bRestore ? m_pInfo->pszRestorePane : m_pInfo->pszBackupPane;
}

void CItemPage::SetSummary(int nCategory, ULONGLONG uSize, DWORD nCount, LPCSTR pszName)
{
    // Size and count are both written before the refresh, so the window does not repaint with a
    // new size beside an old count.
    CSelectionSummary& summary = GetCurrentJob().GetSummary();
    summary.SetCategoryTotals(uSize, nCategory, pszName);
    summary.SetCategoryCount(nCount, nCategory, pszName);
    RefreshSummaryWindow();
}

BOOL CItemPage::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    EnableEraseBackground(FALSE);

    CRect client;
    GetClientRect(client);
    m_caption.SetRect(0, 0, client.right, kCaptionBottom);
    m_caption.SetTextRect(4, 2, client.right, kCaptionTextBottom);
    m_caption.SetColors(0xFFFFFF, 0x000000, 0xFFFFFF);
    m_caption.SetGradientColors(0xAAAAAA, 0xFFFFFF);
    if (m_pInfo != nullptr)
        m_caption.LoadText(m_bRestore ? m_pInfo->nRestoreCaption : m_pInfo->nBackupCaption);
    m_caption.SetCaptionFont(16, FW_BOLD, FALSE, FALSE, "Arial");
    BOOL bHelp = GetRestorePageOptions().bHelp;
    if (bHelp && GetDlgItem((int)m_nHelpButton) != nullptr)
        m_caption.SetupButton(m_nHelpButton, this, TRUE);
    ApplyRestorePageOptions(*this, m_nHelpButton);
    // The caption's button is subclassed already and keeps its own look.
    m_buttons.AttachAll(this);
    // Size messages that arrive during creation are passed to the base class only, until this is
    // set.
    m_bInitialised = TRUE;
    return TRUE;
}

BOOL CItemPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control id, the high word the notification code. The click is consumed
    // even when help is switched off, so no handler further on sees it.
    if (LOWORD(wParam) == m_nHelpButton && HIWORD(wParam) == BN_CLICKED) {
        if (GetRestorePageOptions().bHelp)
            ShowHelpTip(this, m_nHelpButton, GetHelpPane());
        return TRUE;
    }
    return CGPageDlg::OnCommand(wParam, lParam);
}

BOOL CItemPage::CreateItemTree(CItemsTreeWnd& tree)
{
    CWnd* pFrame = GetDlgItem(IDC_ITEM_TREE_FRAME);
    CRect rect;
    if (pFrame != nullptr) {
        pFrame->GetWindowRect(rect);
        ScreenToClient(rect);
    }
    // Without the placeholder rect holds no position, so Create is not tried; both failures end in
    // the same message.
    if (pFrame == nullptr || !tree.Create(kTreeStyle, rect, this, IDC_ITEM_TREE)) {
        CPromptLayer::MessageBox("Failed to create Tree Control view\n", nullptr, MB_OK, GetSafeHwnd());
        return FALSE;
    }
    tree.Intilize();
    tree.SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), TVSIL_NORMAL);
    AddAnchor(tree.m_hWnd, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    return TRUE;
}

void CItemPage::CheckAllItems(CItemsTreeWnd& tree, BOOL bCheck)
{
    if (tree.m_hWnd == nullptr)
        return;
    if (bCheck)
        tree.CheckAll();
    else
        tree.UnCheckAll();
}

void CItemPage::CarryCheckDown(CItemsTreeWnd& tree)
{
    // With no tree window or no selection nothing happens, and a leaf has no children to pass its
    // state to.
    HTREEITEM hItem = tree.m_hWnd != nullptr ? tree.GetSelectedItem() : nullptr;
    if (hItem != nullptr && tree.ItemHasChildren(hItem))
        tree.CheckItemChildern(hItem);
}

void CItemPage::StyleChoiceControls(CGGroup& group, CColorLabel& message)
{
    group.SetFrameColor(0xCE9A7B);
    group.SetTextColor(0x373737);
    group.SetBackgroundColor(kPageBackground);
    // Colours are COLORREF values, 0x00BBGGRR, so 0x0000FF is red and not blue.
    message.SetTextColor(0x0000FF);
    message.SetBkColor(0xFFFFFF);
}

void CItemPage::Anchor(std::initializer_list<UINT> ids, CSize sizeTopLeft, CSize sizeBottomRight)
{
    for (UINT nID : ids) {
        // Ids that the template lacks are skipped, so pages with different templates can pass the
        // same list.
        if (GetDlgItem((int)nID) != nullptr)
            AddAnchor(nID, sizeTopLeft, sizeBottomRight);
    }
}

void CItemPage::ShowControls(std::initializer_list<UINT> ids, BOOL bShow)
{
    for (UINT nID : ids) {
        HWND hControl = ::GetDlgItem(m_hWnd, (int)nID);
        if (hControl != nullptr)
            ::ShowWindow(hControl, bShow ? SW_SHOW : SW_HIDE);
    }
}

BOOL CItemPage::ShowFoundState(std::initializer_list<UINT> controls, UINT nNotice, BOOL bFound)
{
    ShowControls(controls, bFound);
    ShowControls({nNotice}, !bFound);
    return bFound;
}

void CItemPage::RedrawNow()
{
    // RDW_UPDATENOW paints before the call returns. Invalidating alone would leave the painting to
    // the message loop, which does not run again until a long fill is over.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CItemPage::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Declared after paint and so destroyed before it, while the window's device context is still
    // open.
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    m_caption.Draw(&dc);
}

BOOL CItemPage::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows that the background is dealt with, so it does not erase it.
    return TRUE;
}

void CItemPage::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    // A minimised window has no useful client width to lay the caption out in.
    if (nType != SIZE_MINIMIZED && m_bInitialised)
        PlaceCaption();
}

void CItemPage::PlaceCaption()
{
    CRect client;
    GetClientRect(client);
    m_caption.SetRect(-2, 0, client.right, kCaptionBottom);
    m_caption.SetTextRect(4, 2, client.right, kCaptionTextBottom);
    m_caption.PlaceButton();
    // The caption is no window of its own but is drawn by OnPaint, so a new width shows only after
    // a repaint.
    Invalidate();
}
