// Real input for modal dialogs that the test's own thread runs. CInputDriver hands the n-th modal
// dialog (a CDialog in DoModal) this thread activates the n-th script and runs it from inside that dialog's modal loop, on the
// dialog's thread: the clicks and keys below go through SendInput (the system finds the window
// under the pointer and the focus, as for a person) and each handles what it queued before it
// returns, so a script reads the effect of one action in the next line. A dialog that a click
// opens (a nested one) gets the next script while the click's handler waits in it.
//
//   CInputDriver driver({[](HWND hDlg) { TypeInto(hDlg, IDC_NAME, "Anna"); ClickControl(hDlg, IDOK); }});
//   EXPECT_EQ(IDOK, dlg.DoModal());
//   EXPECT_TRUE(driver.Finish());
//
// A script that leaves its dialog open, and a dialog no script is left for, get cancelled
// (IDCANCEL) and fail the test.
#pragma once

#include "mfc/Afx.h"

#include <commctrl.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <vector>

class CInputDriver
{
public:
    explicit CInputDriver(std::vector<std::function<void(HWND)>> scripts);
    ~CInputDriver();
    CInputDriver(const CInputDriver&) = delete;
    CInputDriver& operator=(const CInputDriver&) = delete;

    // TRUE when every script ran; a script left unused fails the test.
    BOOL Finish();

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    void RunScript(HWND hDlg, size_t nScript);

    std::vector<std::function<void(HWND)>> m_scripts;
    size_t m_nStarted;
    std::set<HWND> m_seen;
    HHOOK m_hHook;
    HWND m_hWnd;   // receives the posted start of each script
    BOOL m_bFinished;
};

// A left click on control nID of the dialog, half-way down, a third of the way in from the left
// or the right, in turn.
BOOL ClickControl(HWND hDlg, int nID);
// A left click at a point of the window's client area.
BOOL ClickPoint(HWND hWnd, POINT ptClient);
// The characters typed on the keyboard into the window with the focus.
void TypeText(LPCSTR lpszText);
// Keys pressed and let go one after the other; with bShift, Shift is held meanwhile.
void PressKeys(std::initializer_list<WORD> keys, BOOL bShift = FALSE);
// The same keys only queued, nothing handled: for a loop that reads them itself once the caller
// returns, as a popup menu's does after its filter hook or its owner's WM_ENTERIDLE (handling
// them there would run the menu again within itself).
void QueueKeys(const std::vector<WORD>& keys);
// Clicks into the edit control, selects its whole text with the keyboard and types the new one.
void TypeInto(HWND hDlg, int nID, LPCSTR lpszText);
// Opens the drop-down list of the combo box and clicks its item nItem.
BOOL ChooseComboItem(HWND hDlg, int nID, int nItem);
// A click on row nRow of a list box, or on the label of a tree item.
BOOL ClickListBoxRow(HWND hList, int nRow);
BOOL ClickTreeItem(HWND hTree, HTREEITEM hItem);
// A click on the expand button of a tree item, found by asking the tree what lies left of the
// label; FALSE when the item shows no button.
BOOL ClickTreeButton(HWND hTree, HTREEITEM hItem);
