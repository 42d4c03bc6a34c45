// CAsyncTreeCtrl: a check-box tree whose branches are filled when they are first expanded. While
// a branch fills, a "Loading..." placeholder stands under it and a worker thread, woken by a
// multimedia timer (when a period is set) and by each progress call of the filler, calls
// OnPopulateStep so a derived class can animate or report. The filling itself runs on the
// user-interface thread in PopulateItem; the worker only observes it, and never outlives it.
//
// Threads: everything runs on the tree's thread except OnPopulateStep, which runs on the worker
// and may touch the tree window only by posting messages to it.
#pragma once

#include "classlib/ItemsTreeWnd.h"
#include "mfc/Rect.h"

#include <atomic>

// Posted by the tree to itself after a failed fill (item in lParam).
const UINT WM_ASYNC_TREE_RESETTLE = WM_USER + 60;

class CAsyncTreeCtrl : public CItemsTreeWnd
{
    DECLARE_DYNAMIC(CAsyncTreeCtrl)
public:
    CAsyncTreeCtrl();
    // Destroys the window while the object is whole, so its items go through its own handlers.
    ~CAsyncTreeCtrl() override;

    // Deletes the item's children and fills it again (TVI_ROOT: the whole tree). Nothing, and 0,
    // for an item other than the root that shows no children.
    int Refill(HTREEITEM hItem);
    void RefillRoot();
    // A fill in two calls, as expanding the item makes it: the first puts the placeholder under the
    // item (an item that already has children keeps them unless CanRepopulate says otherwise), the
    // second fills it. Redraw is off from the first to the end of the second.
    void BeginPopulate(HTREEITEM hItem);
    void EndPopulate(HTREEITEM hItem);
    void DeleteChildren(HTREEITEM hItem);

    // Progress of the fill under way: each call wakes the worker.
    void SetProgress(LONG nPhase, LONG nCount);
    void AddProgress(LONG nCount);

    // The worker's timer period in milliseconds (0: no timer), the icon drawn in the placeholder's
    // animation box, and whether the placeholder is shown and animated while the branch fills.
    void SetAnimation(UINT nPeriodMs, HICON hIcon, BOOL bAnimate);
    void SetPlaceholderText(LPCSTR pszText) { m_strPlaceholder = pszText; }
    HTREEITEM GetPlaceholder() const { return m_hPlaceholder; }
    // The item whose fill is under way (TVI_ROOT for the root), NULL when none is.
    HTREEITEM GetItemBeingFilled() const { return m_hFilling; }
    // The box left of the item's text where the animation is drawn; empty without a normal image
    // list or when the text cannot be measured.
    CRect GetAnimationRect(HTREEITEM hItem) const;
    void DrawAnimation();

protected:
    virtual void OnPopulateStart(HTREEITEM hPlaceholder);
    // Worker thread: bTick is TRUE when the timer woke it, FALSE for progress.
    virtual void OnPopulateStep(BOOL bTick, LONG nPhase, LONG nCount);
    virtual void OnPopulateStop();
    // Whether an item that already has children is emptied and filled again when it expands.
    virtual BOOL CanRepopulate(HTREEITEM hItem);
    // Fills the item (TVI_ROOT: the top level); FALSE when it could not be read.
    virtual BOOL PopulateItem(HTREEITEM hItem);

    afx_msg void OnItemExpanding(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnItemExpanded(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnResettleItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void StartWorker();
    void StopWorker();
    static DWORD WINAPI WorkerProc(LPVOID pParam);
    void RunWorker();
    // After a fill: the item's button and expanded state as its children now say.
    void SettleItem(HTREEITEM hItem, BOOL bFilled);
    // An item that failed to fill, once the tree has marked it expanded: its button back, and
    // expandable again.
    void MakeExpandableAgain(HTREEITEM hItem);
    BOOL IsItemInTree(HTREEITEM hItem) const;

    HANDLE m_hTimerEvent = nullptr;
    HANDLE m_hWakeEvent = nullptr;
    std::atomic<bool> m_bStop{false};
    UINT m_nTimerId = 0;
    UINT m_nPeriodMs = 0;
    CString m_strPlaceholder;
    HICON m_hAnimationIcon = nullptr;
    BOOL m_bAnimate = FALSE;
    std::atomic<LONG> m_nCount{0};
    std::atomic<LONG> m_nPhase{0};
    HTREEITEM m_hPlaceholder = nullptr;
    HTREEITEM m_hFilling = nullptr;
    HANDLE m_hThread = nullptr;
};
