/*
 * Fills a tree item's children at the moment it is expanded, while a worker thread reports
 * progress. Expansion comes in two halves: BeginPopulate puts a placeholder row under the item,
 * and EndPopulate starts the worker, removes the placeholder, calls the virtual PopulateItem on
 * the calling thread and joins the worker. Refill drives the same two halves from code. m_hFilling
 * links them: null means that there is nothing to finish. Two events wake the worker, one from a
 * periodic timer and one from SetProgress or AddProgress.
 */
#include "controls/AsyncTreeCtrl.h"

#include "mfc/Brush.h"
#include "mfc/ClientDC.h"

#include <mmsystem.h>

IMPLEMENT_DYNAMIC(CAsyncTreeCtrl, CItemsTreeWnd)

BEGIN_MESSAGE_MAP(CAsyncTreeCtrl, CItemsTreeWnd)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDEDA, OnItemExpanded)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_ASYNC_TREE_RESETTLE, OnResettleItem)
END_MESSAGE_MAP()

namespace {

const UINT kTimerResolutionMs = 5;

// Redraw switched on again whatever way the fill ends.
class CRedrawOnAtEnd
{
public:
    explicit CRedrawOnAtEnd(CWnd& wnd) : m_wnd(wnd) {}
    ~CRedrawOnAtEnd()
    {
        // The window may have been destroyed during the fill.
        if (m_wnd.m_hWnd != nullptr)
            m_wnd.SetRedraw(TRUE);
    }
    CRedrawOnAtEnd(const CRedrawOnAtEnd&) = delete;
    CRedrawOnAtEnd& operator=(const CRedrawOnAtEnd&) = delete;

private:
    CWnd& m_wnd;
};

}  // namespace

CAsyncTreeCtrl::CAsyncTreeCtrl() : m_strPlaceholder("Loading...") {}

CAsyncTreeCtrl::~CAsyncTreeCtrl()
{
    // Destroying the window here, while this class's message map is still in force, lets OnDestroy
    // run. The second stop covers an object without a window and finds nothing to do otherwise.
    if (m_hWnd != nullptr)
        DestroyWindow();
    StopWorker();
}

// Takes effect with the next fill, which reads these values. A period of 0 means no timer. The
// icon is borrowed: nothing here destroys it.
void CAsyncTreeCtrl::SetAnimation(UINT nPeriodMs, HICON hIcon, BOOL bAnimate)
{
    m_nPeriodMs = nPeriodMs;
    m_hAnimationIcon = hIcon;
    m_bAnimate = bAnimate;
}

void CAsyncTreeCtrl::OnPopulateStart(HTREEITEM) {}

// Runs on the worker thread, unlike the start and stop hooks. An override must not send a message
// to the tree's window: the thread that owns it may be waiting in StopWorker for this very step to
// end.
void CAsyncTreeCtrl::OnPopulateStep(BOOL, LONG, LONG) {}

void CAsyncTreeCtrl::OnPopulateStop() {}

// By default an item that has children keeps them, so expanding it again doesn't fill it a second
// time.
BOOL CAsyncTreeCtrl::CanRepopulate(HTREEITEM)
{
    return FALSE;
}

// FALSE means that the fill failed or nothing was done; SettleItem then keeps a childless item
// expandable for another try.
BOOL CAsyncTreeCtrl::PopulateItem(HTREEITEM)
{
    return FALSE;
}

void CAsyncTreeCtrl::SetProgress(LONG nPhase, LONG nCount)
{
    m_nPhase = nPhase;
    m_nCount = nCount;
    // There is an event only while a fill runs. It holds one signal, so several calls in quick
    // succession may lead to a single step that sees the latest numbers.
    if (m_hWakeEvent != nullptr)
        ::SetEvent(m_hWakeEvent);
}

void CAsyncTreeCtrl::AddProgress(LONG nCount)
{
    m_nCount += nCount;
    if (m_hWakeEvent != nullptr)
        ::SetEvent(m_hWakeEvent);
}

void CAsyncTreeCtrl::DeleteChildren(HTREEITEM hItem)
{
    HTREEITEM hChild = GetChildItem(hItem == TVI_ROOT ? nullptr : hItem);
    while (hChild != nullptr) {
        // Fetched before the deletion, after which the child's handle is no longer valid.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        DeleteItem(hChild);
        hChild = hNext;
    }
}

int CAsyncTreeCtrl::Refill(HTREEITEM hItem)
{
    if (hItem != TVI_ROOT && !ItemHasChildren(hItem))
        return 0;
    CRedrawOnAtEnd redraw(*this);
    SetRedraw(FALSE);
    DeleteChildren(hItem);
    if (hItem == TVI_ROOT) {
        RefillRoot();
    } else {
        BeginPopulate(hItem);
        EndPopulate(hItem);
    }
    return 1;
}

void CAsyncTreeCtrl::RefillRoot()
{
    BeginPopulate(TVI_ROOT);
    EndPopulate(TVI_ROOT);
    CRedrawOnAtEnd redraw(*this);
    // EndPopulate's guard has switched redraw on again, so it is turned off once more for the
    // scrolling.
    SetRedraw(FALSE);
    SCROLLINFO scroll = {};
    scroll.cbSize = sizeof(scroll);
    scroll.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_HORZ, &scroll);
    if (HTREEITEM hFirst = GetRootItem())
        EnsureVisible(hFirst);
    ::SetScrollInfo(m_hWnd, SB_HORZ, &scroll, FALSE);
}

void CAsyncTreeCtrl::BeginPopulate(HTREEITEM hItem)
{
    HTREEITEM hParent = hItem == TVI_ROOT ? nullptr : hItem;
    if (GetChildItem(hParent) != nullptr) {
        if (!CanRepopulate(hItem)) {
            // Tells EndPopulate to skip this item. Redraw hasn't been switched off yet, so nothing
            // has to be undone.
            m_hFilling = nullptr;
            return;
        }
        DeleteChildren(hItem);
    }
    m_hFilling = hItem;
    // Pending painting is done now, before redraw goes off.
    UpdateWindow();
    SetRedraw(FALSE);
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hItem;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>((LPCSTR)m_strPlaceholder);
    m_hPlaceholder = InsertItem(&insert);
    m_nPhase = 1;
    m_nCount = 0;
}

void CAsyncTreeCtrl::EndPopulate(HTREEITEM hItem)
{
    if (m_hFilling == nullptr || m_hFilling != hItem)
        return;
    CRedrawOnAtEnd redraw(*this);
    if (m_bAnimate) {
        // The placeholder must be painted before the animation is drawn beside it, or that
        // painting would cover the picture.
        SetRedraw(TRUE);
        if (m_hPlaceholder != nullptr)
            EnsureVisible(m_hPlaceholder);
        UpdateWindow();
    }
    BOOL bFilled = FALSE;
    {
        // The worker is joined however the fill ends.
        struct CWorkerScope
        {
            CAsyncTreeCtrl& tree;
            ~CWorkerScope() { tree.StopWorker(); }
        } worker{*this};
        StartWorker();
        if (m_bAnimate)
            DrawAnimation();
        SetRedraw(FALSE);
        if (m_hPlaceholder != nullptr) {
            // Gone before PopulateItem runs, so that SettleItem counts real children only.
            DeleteItem(m_hPlaceholder);
            m_hPlaceholder = nullptr;
        }
        bFilled = PopulateItem(hItem);
    }
    m_hFilling = nullptr;
    if (hItem != TVI_ROOT)
        SettleItem(hItem, bFilled);
}

// A successful fill sets the button by whether children exist. A failed one without children makes
// the item expandable again; a failed one that did add children is left as it stands.
void CAsyncTreeCtrl::SettleItem(HTREEITEM hItem, BOOL bFilled)
{
    BOOL bHasChild = GetChildItem(hItem) != nullptr;
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    if (bFilled) {
        item.cChildren = bHasChild ? 1 : 0;
        SetItem(&item);
    } else if (!bHasChild) {
        // The tree forgot the button with the placeholder: it comes back, and the item can be
        // expanded again to try once more. The tree marks the item expanded once after this
        // notification returns, so that mark is taken away again when the expansion is over.
        MakeExpandableAgain(hItem);
        PostMessage(WM_ASYNC_TREE_RESETTLE, 0, reinterpret_cast<LPARAM>(hItem));
    }
}

void CAsyncTreeCtrl::MakeExpandableAgain(HTREEITEM hItem)
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN | TVIF_STATE;
    item.cChildren = 1;
    // The state field stays zero, so naming these two bits in the mask clears them. While the
    // expanded-once bit is set, the tree sends no further expanding notifications.
    item.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    SetItem(&item);
}

// Compares handles and doesn't pass hItem to the tree, because it may belong to an item already
// deleted.
BOOL CAsyncTreeCtrl::IsItemInTree(HTREEITEM hItem) const
{
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextItemEx(h)) {
        if (h == hItem)
            return TRUE;
    }
    return FALSE;
}

LRESULT CAsyncTreeCtrl::OnResettleItem(WPARAM, LPARAM lParam)
{
    // The item may have gone since the message was posted, or been filled by a later expansion.
    HTREEITEM hItem = reinterpret_cast<HTREEITEM>(lParam);
    if (IsItemInTree(hItem) && GetChildItem(hItem) == nullptr && hItem != m_hFilling)
        MakeExpandableAgain(hItem);
    return 0;
}

void CAsyncTreeCtrl::StartWorker()
{
    OnPopulateStart(m_hPlaceholder);
    m_bStop = false;
    // Both events reset themselves and start signalled, so the worker takes its first steps at
    // once, even without a timer.
    m_hTimerEvent = ::CreateEventA(nullptr, FALSE, TRUE, nullptr);
    m_hWakeEvent = ::CreateEventA(nullptr, FALSE, TRUE, nullptr);
    if (m_hTimerEvent == nullptr || m_hWakeEvent == nullptr)
        return;
    m_hThread = ::CreateThread(nullptr, 0, WorkerProc, this, 0, nullptr);
    // With the event flag, the callback argument is taken as an event handle to signal, hence the
    // casts.
    if (m_hThread != nullptr && m_nPeriodMs != 0)
        m_nTimerId = ::timeSetEvent(m_nPeriodMs, kTimerResolutionMs, reinterpret_cast<LPTIMECALLBACK>(reinterpret_cast<UINT_PTR>(m_hTimerEvent)),
                                    0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
}

void CAsyncTreeCtrl::StopWorker()
{
    if (m_nTimerId != 0) {
        ::timeKillEvent(m_nTimerId);
        m_nTimerId = 0;
    }
    // Set before the wake-up, so that the worker sees it when its wait returns. The timer is
    // stopped earlier and the events are closed after the join, so neither side uses a closed
    // handle.
    m_bStop = true;
    if (m_hWakeEvent != nullptr)
        ::SetEvent(m_hWakeEvent);
    BOOL bRan = m_hThread != nullptr;
    if (m_hThread != nullptr) {
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    for (HANDLE* phEvent : {&m_hTimerEvent, &m_hWakeEvent}) {
        if (*phEvent != nullptr) {
            ::CloseHandle(*phEvent);
            *phEvent = nullptr;
        }
    }
    // Repeated calls, as from OnDestroy and the destructor, find no thread and don't report the
    // stop again.
    if (bRan)
        OnPopulateStop();
}

DWORD WINAPI CAsyncTreeCtrl::WorkerProc(LPVOID pParam)
{
    try {
        static_cast<CAsyncTreeCtrl*>(pParam)->RunWorker();
    } catch (...) {
        // A step that fails ends the worker; the fill goes on without it.
    }
    return 0;
}

void CAsyncTreeCtrl::RunWorker()
{
    HANDLE events[2] = {m_hTimerEvent, m_hWakeEvent};
    while (!m_bStop) {
        DWORD dwWait = ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
        // Checked again after the wait, since StopWorker wakes the thread just to end it. A failed
        // wait returns a value above the two event indexes and also ends the loop.
        if (m_bStop || dwWait > WAIT_OBJECT_0 + 1)
            return;
        OnPopulateStep(dwWait == WAIT_OBJECT_0, m_nPhase, m_nCount);
    }
}

CRect CAsyncTreeCtrl::GetAnimationRect(HTREEITEM hItem) const
{
    CRect rcText;
    if (hItem == nullptr || GetImageList(TVSIL_NORMAL) == nullptr || !GetItemRect(hItem, rcText, TRUE))
        return CRect();
    int cx = ::GetSystemMetrics(SM_CXSMICON);
    int cy = ::GetSystemMetrics(SM_CYSMICON);
    // Centres a small-icon box on the row, 3 pixels left of the text. With a 16 by 16 icon and
    // text at left 40, top 100, height 20, the box spans 21 to 37 across and 102 to 118 down.
    int nTop = rcText.top + (rcText.Height() - cy) / 2;
    return CRect(rcText.left - 3 - cx, nTop, rcText.left - 3, nTop + cy);
}

void CAsyncTreeCtrl::DrawAnimation()
{
    CRect rcBox = GetAnimationRect(m_hPlaceholder);
    if (rcBox.IsRectEmpty())
        return;
    CClientDC dc(this);
    CBrush brush((COLORREF)(SendMessage(TVM_GETBKCOLOR) & 0xFFFFFF));
    if (m_hAnimationIcon != nullptr)
        ::DrawIconEx(dc.m_hDC, rcBox.left, rcBox.top, m_hAnimationIcon, rcBox.Width(), rcBox.Height(), 0,
                     (HBRUSH)brush.m_hObject, DI_NORMAL);
    else
        dc.FillRect(rcBox, &brush);
}

void CAsyncTreeCtrl::OnItemExpanding(NMHDR* pHeader, LRESULT* pResult)
{
    const NMTREEVIEWA* pView = reinterpret_cast<const NMTREEVIEWA*>(pHeader);
    if ((pView->action & TVE_EXPAND) != 0)
        BeginPopulate(pView->itemNew.hItem);
    *pResult = 0;
}

void CAsyncTreeCtrl::OnItemExpanded(NMHDR* pHeader, LRESULT* pResult)
{
    const NMTREEVIEWA* pView = reinterpret_cast<const NMTREEVIEWA*>(pHeader);
    if ((pView->action & TVE_EXPAND) != 0)
        EndPopulate(pView->itemNew.hItem);
    *pResult = 0;
}

void CAsyncTreeCtrl::OnDestroy()
{
    // The worker is joined before the base class handles the destruction, so no step runs after
    // that.
    StopWorker();
    CItemsTreeWnd::OnDestroy();
}
