// Driving real windows from tests the way a user's actions do: clicks, typed text, keys and
// notifications, sent as the messages the system would send, and reading their state back.
#pragma once

#include "mfc/String.h"
#include "mfc/testkit/TestWait.h"

#include <commctrl.h>

// Whether the window is a dialog box (class #32770): the program's own dialogs and message boxes.
bool IsDialogWindow(HWND hWnd);

// Child control nID of hWndParent; fails the test when there is none.
HWND TestControl(HWND hWndParent, int nID);

// A click on a button (BM_CLICK: the button notifies its parent as for a real click).
void ClickButton(HWND hWndParent, int nID);
// The command a control sends its parent (WM_COMMAND with the control's id and notification code).
void SendCommand(HWND hWndParent, int nID, UINT nCode = BN_CLICKED);
// A WM_NOTIFY from control nID with the given code; returns the parent's answer.
LRESULT SendNotify(HWND hWndParent, int nID, UINT nCode);
// The control's text, set and read with WM_SETTEXT and WM_GETTEXT: SetWindowText and
// GetWindowText do not reach the text of an edit control of another process.
void SetControlText(HWND hWndParent, int nID, LPCSTR lpszText);
CString GetControlText(HWND hWndParent, int nID);
// Posts a key press (down and up) to hWnd and handles it as the program's loop would.
void PressKey(HWND hWnd, UINT nVirtKey);
// Sends the message without waiting for its handler to end (SendNotifyMessage), then waits until
// the window's thread has taken it: a message sent after it is answered only once that handler
// has returned or, as a click whose handler waits for a worker, handles messages while it waits.
// FALSE when the window does not answer in time.
BOOL SendAndWaitTaken(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// A click posted to the button: the call returns at once, so that a test can drive the modal
// dialog the button opens (found with WaitForOwnedDialog).
void PostClick(HWND hWndParent, int nID);
// The visible dialog window owned by hWndOwner, once one appears; NULL (and the test fails) when
// none does in time.
HWND WaitForOwnedDialog(HWND hWndOwner);
// Waits until the window of another thread is destroyed; FALSE when it is still there in time.
BOOL WaitUntilGone(HWND hWnd, DWORD dwTimeoutMs = kWindowWaitMs);
// Whether a check box or radio button is checked (BST_CHECKED).
BOOL IsChecked(HWND hWndParent, int nID);
// Whether control nID of the window is enabled.
bool IsControlEnabled(HWND hWndParent, int nID);
// The item with that label (compared without case) among the children of hParent (the top level
// for NULL), or with bWholeBranch anywhere below it, depth first; NULL when there is none.
HTREEITEM FindTreeItem(HWND hTree, HTREEITEM hParent, LPCSTR pszText, bool bWholeBranch = false);
