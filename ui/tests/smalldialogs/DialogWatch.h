// DialogWatch: watches the dialogs (class #32770: the program's own and message boxes) that one
// thread shows, in order, so that another thread can act on each as a person would, and runs work
// that other threads hand it on the watched thread. Made on the thread to watch (a hook of that
// thread); waited on from any thread (WaitUntilGone of the test kit waits for a dialog's end).
// Also the driver of a dialog run by the test's own thread: RunDialog hands it to a script on a
// second thread. And what the scripts act with: work on a window's own thread, a medium's arrival.
#pragma once

#include "mfc/Afx.h"
#include "mfc/testkit/TestWait.h"

#include <dbt.h>

#include <condition_variable>
#include <functional>
#include <mutex>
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
    size_t Count() const;

private:
    static LRESULT CALLBACK ShownProc(int nCode, WPARAM wParam, LPARAM lParam);

    HHOOK m_hShownHook;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<HWND> m_dialogs;
};

// Runs showDialog (a DoModal) on this thread, watched, while script acts on the first dialog it
// shows from a thread of its own (the test kit's CModalDriver); a script that leaves the dialog
// open gets it cancelled and fails the test. Returns showDialog's result.
INT_PTR RunDialog(const std::function<INT_PTR()>& showDialog, const std::function<void(HWND)>& script);

// Runs fn on the thread of hWnd (a thread with a DialogWatch) and waits for it: a window is painted
// and captured whole only on its own thread. FALSE (the test fails) when that thread has no watch.
BOOL RunOnWindowThread(HWND hWnd, const std::function<void()>& fn);
// SaveScreenshot of the window, on its own thread.
void Shoot(HWND hWnd, LPCSTR lpszName);
// The screen shows the window as it drew itself: what a person sees of it, over its owner.
bool ShowsAsDrawn(HWND hWnd);

// The broadcast of a medium arriving in the drive.
DEV_BROADCAST_VOLUME VolumeBroadcast(char cDrive, WORD wFlags = DBTF_MEDIA);
