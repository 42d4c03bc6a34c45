/*
 * Runs test scripts against modal dialogs from inside the dialogs' own message loops. A CBT hook
 * on the thread notices each new modal dialog and posts its handle and a script number to a
 * message-only window; the loop that next dispatches that message runs the script. A second posted
 * message then checks that the dialog was closed. The free functions below are what scripts call:
 * they turn controls, rows and tree items into points to click, and text into key strokes. The
 * driver must exist before the dialog is opened.
 */
#include "mfc/testkit/InputDriver.h"

#include "mfc/Wnd.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"

#include <commctrl.h>
#include <string.h>

#include <gtest/gtest.h>

namespace {

// Both messages carry the dialog's handle in wParam and the script's index in lParam.
const UINT WM_RUN_SCRIPT = WM_APP + 1;
const UINT WM_SCRIPT_DONE = WM_APP + 2;
const char kWindowClass[] = "ZelvoInputDriver";

// A hook procedure gets no pointer of its own, so it finds its driver here; the hook watches one
// thread, hence one pointer per thread.
thread_local CInputDriver* t_pInputDriver = nullptr;

// A dialog the program runs modally (a window note shown while work goes on is none).
bool IsModalDialog(HWND hWnd)
{
    // A dialog window without a CWnd in the permanent map is not counted and uses up no script.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return IsDialogWindow(hWnd) && pWnd != nullptr && pWnd->ContinueModal();
}

void SendKey(WORD vk, BOOL bUp)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = (WORD)::MapVirtualKeyA(vk, 0);
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

POINT Middle(const RECT& rc)
{
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace

CInputDriver::CInputDriver(std::vector<std::function<void(HWND)>> scripts)
    : m_scripts(std::move(scripts)), m_nStarted(0), m_hHook(nullptr), m_hWnd(nullptr), m_bFinished(FALSE)
{
    EXPECT_EQ(t_pInputDriver, nullptr) << "one input driver at a time";
    t_pInputDriver = this;
    // For a later driver in the same process the class exists already: registering fails, the
    // result is ignored, and the window is made from the first registration.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    ::RegisterClassA(&wc);
    // The messages sent during creation arrive before the user data is set; WindowProc then finds
    // a null driver and leaves them to DefWindowProc.
    m_hWnd = ::CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    m_hHook = ::SetWindowsHookExA(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
}

CInputDriver::~CInputDriver()
{
    Finish();
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    if (m_hWnd != nullptr)
        ::DestroyWindow(m_hWnd);
    if (t_pInputDriver == this)
        t_pInputDriver = nullptr;
}

BOOL CInputDriver::Finish()
{
    // The destructor calls this again; the flag keeps unused scripts from being reported twice.
    if (m_bFinished)
        return m_nStarted == m_scripts.size();
    m_bFinished = TRUE;
    if (m_hHook != nullptr) {
        ::UnhookWindowsHookEx(m_hHook);
        m_hHook = nullptr;
    }
    EXPECT_EQ(m_scripts.size(), m_nStarted) << "dialogs that never appeared";
    return m_nStarted == m_scripts.size();
}

LRESULT CALLBACK CInputDriver::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CInputDriver* pDriver = t_pInputDriver;
    HHOOK hHook = pDriver != nullptr ? pDriver->m_hHook : nullptr;
    // This is a window handle only for the two codes tested below; for other codes wParam means
    // something else and is not used.
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    // Activation comes once a dialog is initialised and about to be shown; a dialog active again
    // after a nested one has closed is not a new one.
    if (pDriver != nullptr && nCode == HCBT_ACTIVATE && IsModalDialog(hWnd) && pDriver->m_seen.insert(hWnd).second) {
        // The script is posted, not called, because the hook runs in the middle of the activation,
        // before the modal loop. The index is taken before it is raised: the first dialog gets 0
        // and m_nStarted becomes 1.
        if (pDriver->m_nStarted < pDriver->m_scripts.size()) {
            ::PostMessageA(pDriver->m_hWnd, WM_RUN_SCRIPT, (WPARAM)hWnd, (LPARAM)pDriver->m_nStarted++);
        } else {
            // No script for it: a test never waits on a dialog nobody answers.
            ADD_FAILURE() << "a dialog no script expected: cancelled";
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }
    }
    // A handle may come back for a later window.
    if (pDriver != nullptr && nCode == HCBT_DESTROYWND)
        pDriver->m_seen.erase(hWnd);
    // The next hook's answer is passed on, since a nonzero value would forbid the activation or
    // destruction.
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CInputDriver::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CInputDriver* pDriver = reinterpret_cast<CInputDriver*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pDriver != nullptr && nMessage == WM_RUN_SCRIPT) {
        pDriver->RunScript(reinterpret_cast<HWND>(wParam), (size_t)lParam);
        return 0;
    }
    if (nMessage == WM_SCRIPT_DONE) {
        // Handled by the dialog's own loop only when the script left it open.
        HWND hDlg = reinterpret_cast<HWND>(wParam);
        if (::IsWindow(hDlg) && ::IsWindowVisible(hDlg)) {
            ADD_FAILURE() << "script " << lParam << " left its dialog open: cancelled";
            ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// Can be entered again before it returns: a click in the script may open a nested dialog, whose
// loop dispatches the next start message to this same window.
void CInputDriver::RunScript(HWND hDlg, size_t nScript)
{
    if (::IsWindow(hDlg)) {
        // A modal loop shows its dialog once it is idle; the script starts before that.
        if (!::IsWindowVisible(hDlg))
            ::ShowWindow(hDlg, SW_SHOWNORMAL);
        ::SetForegroundWindow(hDlg);
        ::UpdateWindow(hDlg);
        PumpPending();
        m_scripts[nScript](hDlg);
    }
    ::PostMessageA(m_hWnd, WM_SCRIPT_DONE, (WPARAM)hDlg, (LPARAM)nScript);
}

BOOL ClickPoint(HWND hWnd, POINT ptClient)
{
    return ClickAt(hWnd, ptClient);
}

BOOL ClickControl(HWND hDlg, int nID)
{
    HWND hControl = ::GetDlgItem(hDlg, nID);
    EXPECT_NE(hControl, nullptr) << "no control " << nID;
    if (hControl == nullptr)
        return FALSE;
    // A client rectangle starts at 0,0, so rc.right is the width. In a control 90 wide and 24 high
    // the clicks fall at 30,12 and 60,12 in turn; the turn is shared by all controls.
    RECT rc;
    ::GetClientRect(hControl, &rc);
    // Two clicks in a row on one spot would make a double click, which owner-drawn buttons take
    // as no click at all: they alternate between the control's thirds.
    static bool s_bLeft = false;
    s_bLeft = !s_bLeft;
    POINT pt = Middle(rc);
    pt.x = s_bLeft ? rc.right / 3 : rc.right * 2 / 3;
    return ClickAt(hControl, pt);
}

void TypeText(LPCSTR lpszText)
{
    for (const char* p = lpszText; *p != '\0'; p++) {
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; i++) {
            inputs[i].type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the character travels in wScan. The cast through unsigned
            // char stops sign extension: byte 0xE9 is sent as 0x00E9, not 0xFFE9.
            inputs[i].ki.wScan = (WORD)(unsigned char)*p;
            inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        ::SendInput(2, inputs, sizeof(INPUT));
        PumpPending();
    }
}

void QueueKeys(const std::vector<WORD>& keys)
{
    for (WORD vk : keys) {
        SendKey(vk, FALSE);
        SendKey(vk, TRUE);
    }
}

void PressKeys(std::initializer_list<WORD> keys, BOOL bShift)
{
    // Shift goes down before the first key and up after the last; left down, it would alter the
    // input that follows.
    if (bShift)
        SendKey(VK_SHIFT, FALSE);
    QueueKeys(keys);
    if (bShift)
        SendKey(VK_SHIFT, TRUE);
    PumpPending();
}

void TypeInto(HWND hDlg, int nID, LPCSTR lpszText)
{
    ClickControl(hDlg, nID);
    // Home and then Shift+End select the line the click put the caret in, and Delete empties it,
    // so an empty lpszText leaves it empty.
    PressKeys({VK_HOME});
    PressKeys({VK_END}, TRUE);
    PressKeys({VK_DELETE});
    TypeText(lpszText);
}

BOOL ChooseComboItem(HWND hDlg, int nID, int nItem)
{
    HWND hCombo = ::GetDlgItem(hDlg, nID);
    if (!ClickControl(hDlg, nID))
        return FALSE;
    // The drop-down list is a window of its own, so its handle has to be asked for before an item
    // can be clicked.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetComboBoxInfo(hCombo, &info) || !::IsWindowVisible(info.hwndList)) {
        ADD_FAILURE() << "the list of combo box " << nID << " did not drop down";
        return FALSE;
    }
    ::SendMessageA(info.hwndList, LB_SETTOPINDEX, (WPARAM)nItem, 0);
    // Read after the list was scrolled to the item; before that, the rectangle could lie outside
    // the visible part and the click would miss.
    RECT rc;
    if (::SendMessageA(info.hwndList, LB_GETITEMRECT, (WPARAM)nItem, (LPARAM)&rc) == LB_ERR)
        return FALSE;
    return ClickAt(info.hwndList, Middle(rc));
}

// Does not scroll: the row has to be in view already. FALSE when the list has no such row.
BOOL ClickListBoxRow(HWND hList, int nRow)
{
    RECT rc;
    if (::SendMessageA(hList, LB_GETITEMRECT, (WPARAM)nRow, (LPARAM)&rc) == LB_ERR)
        return FALSE;
    return ClickAt(hList, Middle(rc));
}

BOOL ClickTreeItem(HWND hTree, HTREEITEM hItem)
{
    RECT rc = {};
    // TVM_GETITEMRECT expects the item's handle at the start of the rectangle it fills. TRUE asks
    // for the label alone, and the call fails for an item under a collapsed parent.
    memcpy(&rc, &hItem, sizeof(hItem));
    if (!::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc))
        return FALSE;
    return ClickAt(hTree, Middle(rc));
}

BOOL ClickTreeButton(HWND hTree, HTREEITEM hItem)
{
    RECT rc = {};
    memcpy(&rc, &hItem, sizeof(hItem));
    if (!::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc))
        return FALSE;
    TVHITTESTINFO hit = {};
    // Goes left pixel by pixel at half the label's height, passing over any icon, until the tree
    // reports this item's button. With a label starting at 40 it tries 39, 38 and so on down to 1.
    hit.pt = POINT{rc.left - 1, (rc.top + rc.bottom) / 2};
    for (; hit.pt.x > 0; --hit.pt.x) {
        if ((HTREEITEM)::SendMessageA(hTree, TVM_HITTEST, 0, (LPARAM)&hit) == hItem && (hit.flags & TVHT_ONITEMBUTTON) != 0)
            return ClickAt(hTree, hit.pt);
    }
    return FALSE;
}
