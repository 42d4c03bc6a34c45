// DialogWatch: watches the dialogs (class #32770: the program's own and message boxes) that one
// thread shows, in order, so that another thread can act on each as a person would. Made on
// the thread to watch (a CBT hook of that thread); waited on from any thread. Also the driver of a
// dialog run by the test's own thread: RunDialog hands it to a script on a second thread. And what
// the scripts act with: work on a window's own thread, a tree's items, a medium's arrival.
#pragma once

#include "mfc/Afx.h"
#include "mfc/testkit/TestWait.h"

#include <commctrl.h>
#include <dbt.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DialogWatch
{
public:
    DialogWatch();
    ~DialogWatch();
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // The nIndex-th dialog shown since the watch began (from 0), once it is shown; NULL after
    // dwTimeoutMs (the test fails).
    HWND WaitForDialog(size_t nIndex, DWORD dwTimeoutMs = kWindowWaitMs);
    // Waits until the dialog is destroyed; FALSE after dwTimeoutMs.
    BOOL WaitGone(HWND hWnd, DWORD dwTimeoutMs = kWindowWaitMs);
    size_t Count() const;

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ShownProc(int nCode, WPARAM wParam, LPARAM lParam);

    HHOOK m_hHook;
    HHOOK m_hShownHook;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<HWND> m_dialogs;
    std::vector<HWND> m_destroyed;
};

// Runs showDialog (a DoModal) on this thread while script acts on the first dialog it shows, from a
// thread of its own; a script that leaves the dialog open gets it cancelled and fails the test.
// Returns showDialog's result.
INT_PTR RunDialog(const std::function<INT_PTR()>& showDialog, const std::function<void(HWND)>& script);

// Runs fn on the thread of hWnd (a thread with a DialogWatch) and waits for it: a window is painted
// and captured whole only on its own thread. FALSE (the test fails) when that thread has no watch.
BOOL RunOnWindowThread(HWND hWnd, const std::function<void()>& fn);
// SaveScreenshot of the window, on its own thread.
void Shoot(HWND hWnd, LPCSTR lpszName);
// The screen shows the window as it drew itself: what a person sees of it, over its owner.
bool ShowsAsDrawn(HWND hWnd);

// The item with that text among the children of hParent (the top level for NULL) of a tree of
// any thread; NULL when there is none.
HTREEITEM FindTreeItem(HWND hTree, HTREEITEM hParent, LPCSTR pszText);
// The broadcast of a medium arriving in the drive.
DEV_BROADCAST_VOLUME VolumeBroadcast(char cDrive, WORD wFlags = DBTF_MEDIA);
