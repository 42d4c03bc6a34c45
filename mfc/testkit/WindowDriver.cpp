/*
 * Drives controls with window messages and reads their state back, so that a test can act on a
 * window as a user would. Most helpers find the control through TestControl, which fails the test
 * but still returns NULL, so the caller runs on. Calls that send wait for the handler; PostClick
 * only posts, which leaves the test free to look for the modal dialog with WaitForOwnedDialog.
 */
#include "mfc/testkit/WindowDriver.h"

#include "mfc/TreeCtrl.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

bool IsDialogWindow(HWND hWnd)
{
    // A longer class name is cut to 15 characters, which cannot equal the six of a dialog's; if
    // the call fails the name stays empty and the answer is false.
    char name[16] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    return lstrcmpA(name, "#32770") == 0;
}

HWND TestControl(HWND hWndParent, int nID)
{
    HWND hWnd = ::GetDlgItem(hWndParent, nID);
    EXPECT_NE(hWnd, nullptr) << "no control " << nID;
    return hWnd;
}

void ClickButton(HWND hWndParent, int nID)
{
    ::SendMessageA(TestControl(hWndParent, nID), BM_CLICK, 0, 0);
}

void SendCommand(HWND hWndParent, int nID, UINT nCode)
{
    ::SendMessageA(hWndParent, WM_COMMAND, MAKEWPARAM(nID, nCode), (LPARAM)::GetDlgItem(hWndParent, nID));
}

LRESULT SendNotify(HWND hWndParent, int nID, UINT nCode)
{
    // The message carries only a pointer to this header on the stack, so it must be sent, not
    // posted, and to a window of this process.
    NMHDR hdr = {};
    hdr.hwndFrom = ::GetDlgItem(hWndParent, nID);
    hdr.idFrom = (UINT_PTR)nID;
    hdr.code = nCode;
    return ::SendMessageA(hWndParent, WM_NOTIFY, (WPARAM)nID, (LPARAM)&hdr);
}

void SetControlText(HWND hWndParent, int nID, LPCSTR lpszText)
{
    ::SendMessageA(TestControl(hWndParent, nID), WM_SETTEXT, 0, (LPARAM)lpszText);
}

CString GetControlText(HWND hWndParent, int nID)
{
    HWND hWnd = TestControl(hWndParent, nID);
    CString text;
    int nLength = (int)::SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0);
    // The size passed counts the terminator, the result does not: for "abc" the length is 3, 4 is
    // passed and 3 comes back.
    int nCopied = (int)::SendMessageA(hWnd, WM_GETTEXT, (WPARAM)nLength + 1, (LPARAM)text.GetBuffer(nLength));
    text.ReleaseBuffer(nCopied);
    return text;
}

void PressKey(HWND hWnd, UINT nVirtKey)
{
    // The scan code goes into bits 16 and up, above a repeat count of 1; bits 30 and 31 mark the
    // release.
    UINT nScan = ::MapVirtualKeyA(nVirtKey, 0);
    ::PostMessageA(hWnd, WM_KEYDOWN, nVirtKey, 1 | (nScan << 16));
    ::PostMessageA(hWnd, WM_KEYUP, nVirtKey, 1 | (nScan << 16) | (3u << 30));
    // Posted messages are all in the queue now: handling what waits handles them (and the
    // characters TranslateMessage adds).
    PumpPending();
}

BOOL SendAndWaitTaken(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A thread takes the messages sent to it in the order they were sent.
    DWORD_PTR dwResult = 0;
    return ::SendNotifyMessageA(hWnd, nMsg, wParam, lParam) &&
           ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, kWindowWaitMs, &dwResult) != 0;
}

void PostClick(HWND hWndParent, int nID)
{
    ::PostMessageA(hWndParent, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)TestControl(hWndParent, nID));
}

HWND WaitForOwnedDialog(HWND hWndOwner)
{
    struct Search
    {
        HWND hOwner;
        HWND hFound;
    } search = {hWndOwner, nullptr};
    DWORD dwThread = ::GetWindowThreadProcessId(hWndOwner, nullptr);
    PollUntil([&search, dwThread] {
        ::EnumThreadWindows(
            dwThread,
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                // The callback captures nothing, as a plain function pointer is needed, so the
                // search travels through lParam.
                Search* pSearch = reinterpret_cast<Search*>(lParam);
                if (::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner && ::IsWindowVisible(hWnd) && IsDialogWindow(hWnd)) {
                    pSearch->hFound = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            (LPARAM)&search);
        return search.hFound != nullptr;
    });
    EXPECT_NE(nullptr, search.hFound) << "no dialog of the window appeared";
    return search.hFound;
}

BOOL WaitUntilGone(HWND hWnd, DWORD dwTimeoutMs)
{
    return PollUntil([hWnd] { return !::IsWindow(hWnd); }, dwTimeoutMs);
}

BOOL IsChecked(HWND hWndParent, int nID)
{
    return ::SendMessageA(TestControl(hWndParent, nID), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsControlEnabled(HWND hWndParent, int nID)
{
    return ::IsWindowEnabled(TestControl(hWndParent, nID)) != FALSE;
}

HTREEITEM FindTreeItem(HWND hTree, HTREEITEM hParent, LPCSTR pszText, bool bWholeBranch)
{
    // TVGN_CHILD needs a parent item, so the top level is asked for with TVGN_ROOT.
    HTREEITEM hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, hParent ? TVGN_CHILD : TVGN_ROOT,
                                                (LPARAM)hParent);
    for (; hItem != nullptr; hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem)) {
        if (lstrcmpiA(GetTreeItemText(hTree, hItem), pszText) == 0)
            return hItem;
        // The branch below an item is searched before its next sibling. The recursion passes a
        // real item, so it never starts again at the root.
        HTREEITEM hBelow = bWholeBranch ? FindTreeItem(hTree, hItem, pszText, true) : nullptr;
        if (hBelow != nullptr)
            return hBelow;
    }
    return nullptr;
}
