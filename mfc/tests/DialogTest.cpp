/*
 * Runs a test dialog from a resource template, modal and modeless, and checks how values travel
 * between its controls and its members. On start, OnInitDialog fills the lists and the base class
 * then loads the controls through DoDataExchange; on OK the same function reads them back, and a
 * refused value brings up a message box and keeps the dialog open. The modal tests hand their
 * clicks to a driver created before DoModal, since that call blocks until the dialog ends. Message
 * boxes are answered by a recorder, so none waits for a user. Two child controls cover reflected
 * painting and colour messages, and screenshots confirm the resulting pixels.
 */
#include "mfc/Dialog.h"

#include "mfc/DC.h"
#include "mfc/DataExchange.h"
#include "mfc/Exception.h"
#include "mfc/HandleMap.h"
#include "mfc/WinThread.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

const UINT WM_TEST_WORKER_DONE = WM_APP + 5;
// Asks the dialog for its focused control by message, because GetFocus only answers for the
// calling thread's message queue.
const UINT WM_TEST_GET_FOCUS = WM_APP + 6;
const COLORREF kDrawnColour = RGB(0, 128, 0);
const COLORREF kLabelColour = RGB(255, 255, 0);

// A label that chooses its own colours (reflected WM_CTLCOLOR) instead of its parent.
class CColouredLabel : public CWnd
{
public:
    // The object owns the brush and hands out the same handle on every request, so it has to live
    // as long as the label can be painted.
    CColouredLabel() : m_hBrush(::CreateSolidBrush(kLabelColour)) {}
    ~CColouredLabel() override { ::DeleteObject(m_hBrush); }
    int m_nAsked = 0;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        EXPECT_EQ(nCtlColor, (UINT)CTLCOLOR_STATIC);
        ++m_nAsked;
        // The background colour goes behind the text while the returned brush fills the rest; both
        // are needed for an even surface.
        pDC->SetBkColor(kLabelColour);
        return m_hBrush;
    }
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH m_hBrush;
};

BEGIN_MESSAGE_MAP(CColouredLabel, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// The message boxes the dialogs asked for, answered with OK.
class CMessageBoxRecorder
{
public:
    // Installs the handler and keeps the previous one for the destructor. The text list is static
    // and outlives each recorder, so it is cleared to drop entries from an earlier test.
    CMessageBoxRecorder() : m_pfnPrevious(AfxSetMessageBoxHandler(Record)) { Texts().clear(); }
    ~CMessageBoxRecorder() { AfxSetMessageBoxHandler(m_pfnPrevious); }
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    // Static because the handler is a plain function pointer without an object, which is why the
    // texts live in a static list too.
    static int Record(LPCSTR lpszText, UINT, UINT)
    {
        Texts().push_back(lpszText);
        return IDOK;
    }
    AFX_MESSAGEBOX_HANDLER m_pfnPrevious;
};

// An owner-drawn button that paints itself (reflected WM_DRAWITEM) and treats Enter as a click,
// which a dialog would otherwise turn into its default button's command.
class CDrawnButton : public CWnd
{
public:
    std::vector<std::string>* m_pLog = nullptr;

    // Sees the key before the dialog's own key handling does. It sends the parent the WM_COMMAND
    // that a real click produces, and returning TRUE ends the processing of the key, so the
    // default button is not triggered. Other keys go on to the base class.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd) {
            // Logged before the command is sent, so "enter" precedes the dialog's "drawn clicked".
            // The pointer must be set by then; the dialog's constructor does that.
            m_pLog->push_back("enter");
            GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)m_hWnd);
            return TRUE;
        }
        return CWnd::PreTranslateMessage(pMsg);
    }

protected:
    afx_msg void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        HBRUSH hBrush = ::CreateSolidBrush(kDrawnColour);
        ::FillRect(lpDrawItemStruct->hDC, &lpDrawItemStruct->rcItem, hBrush);
        ::DeleteObject(hBrush);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawnButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

class CTestDialog : public CDialog
{
public:
    // The button logs straight into the dialog's own list, so both sides of a click share one
    // sequence.
    CTestDialog() : CDialog(IDD_WNDTEST) { m_drawn.m_pLog = &m_log; }

    CString m_name = "Anna";
    int m_count = 5;
    UINT m_size = 7;
    // Above 2147483647, the largest signed 32-bit value, so a signed conversion on the way to the
    // control would show.
    DWORD m_limit = 4000000000u;
    int m_check = 1;
    // Zero-based position within the radio group: 2 is the third button.
    int m_radio = 2;
    int m_listIndex = 1;
    // Only a prefix: loading selects the list entry that begins with it, "Green".
    CString m_combo = "Gre";
    int m_nEndInInit = 0;
    int m_nNameChanges = 0;
    std::vector<std::string> m_log;
    CDrawnButton m_drawn;
    CColouredLabel m_label;

protected:
    // Serves both directions, depending on pDX. The controls are attached first, and the range
    // check follows directly after the field it belongs to, because a refusal sends the focus to
    // the control exchanged last. Count comes before size, so a bad count is reported before size
    // is looked at.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_WNDTEST_DRAWN, m_drawn);
        DDX_Control(pDX, IDC_WNDTEST_LABEL, m_label);
        DDX_Text(pDX, IDC_WNDTEST_NAME, m_name);
        DDX_Text(pDX, IDC_WNDTEST_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, -10, 100);
        DDX_Text(pDX, IDC_WNDTEST_SIZE, m_size);
        DDX_Text(pDX, IDC_WNDTEST_LIMIT, m_limit);
        DDX_Check(pDX, IDC_WNDTEST_CHECK, m_check);
        DDX_Radio(pDX, IDC_WNDTEST_RADIO1, m_radio);
        DDX_CBIndex(pDX, IDC_WNDTEST_LIST, m_listIndex);
        DDX_CBString(pDX, IDC_WNDTEST_COMBO, m_combo);
    }

    BOOL OnInitDialog() override
    {
        // The lists must be filled before the base class call, which loads the members into the
        // controls; index 1 and "Gre" would find nothing to select in empty lists.
        for (LPCSTR item : {"Alpha", "Beta", "Gamma"})
            SendDlgItemMessage(IDC_WNDTEST_LIST, CB_ADDSTRING, 0, (LPARAM)item);
        for (LPCSTR item : {"Red", "Green", "Blue"})
            SendDlgItemMessage(IDC_WNDTEST_COMBO, CB_ADDSTRING, 0, (LPARAM)item);
        CDialog::OnInitDialog();
        // Zero means run normally; any other value ends the dialog before it has taken input.
        if (m_nEndInInit != 0)
            EndDialog(m_nEndInInit);
        return TRUE;
    }

    // One handler covers the whole id range; subtracting the first id and adding 1 turns ACTION1
    // into "action 1".
    afx_msg void OnAction(UINT nID) { m_log.push_back("action " + std::to_string(nID - IDC_WNDTEST_ACTION1 + 1)); }
    afx_msg void OnDrawnClicked() { m_log.push_back("drawn clicked"); }
    afx_msg void OnNameChange() { ++m_nNameChanges; }
    afx_msg LRESULT OnWorkerDone(WPARAM wParam, LPARAM)
    {
        // Compares the running thread with the one that owns the window, so the log records where
        // the posted message was handled.
        m_log.push_back("worker " + std::to_string(wParam) +
                        (::GetCurrentThreadId() == ::GetWindowThreadProcessId(m_hWnd, nullptr) ? " on dialog thread"
                                                                                               : " elsewhere"));
        return 0;
    }
    afx_msg LRESULT OnGetFocus(WPARAM, LPARAM) { return ::GetDlgCtrlID(::GetFocus()); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_COMMAND_RANGE(IDC_WNDTEST_ACTION1, IDC_WNDTEST_ACTION3, OnAction)
    ON_BN_CLICKED(IDC_WNDTEST_DRAWN, OnDrawnClicked)
    ON_EN_CHANGE(IDC_WNDTEST_NAME, OnNameChange)
    ON_MESSAGE(WM_TEST_WORKER_DONE, OnWorkerDone)
    ON_MESSAGE(WM_TEST_GET_FOCUS, OnGetFocus)
END_MESSAGE_MAP()

}  // namespace

class DialogTest : public ::testing::Test
{
protected:
    void TearDown() override { AfxDeleteTempMaps(); }
    // Both members are built before the test body and destroyed after it, so they outlast the
    // dialogs the tests create as locals.
    CTestResourceModule m_resources{"Pentra.dll"};
    CMessageBoxRecorder m_messageBoxes;
};

TEST_F(DialogTest, ModalDialogLoadsTheMembersAndTakesTheEditedValuesBack)
{
    CTestDialog dlg;
    CModalDriver driver([](HWND hDlg) {
        EXPECT_EQ(GetControlText(hDlg, IDC_WNDTEST_NAME), "Anna");
        EXPECT_EQ(GetControlText(hDlg, IDC_WNDTEST_COUNT), "5");
        EXPECT_EQ(GetControlText(hDlg, IDC_WNDTEST_LIMIT), "4000000000");
        EXPECT_TRUE(IsChecked(hDlg, IDC_WNDTEST_CHECK));
        EXPECT_TRUE(IsChecked(hDlg, IDC_WNDTEST_RADIO3));
        EXPECT_EQ(GetControlText(hDlg, IDC_WNDTEST_LIST), "Beta");
        EXPECT_EQ(GetControlText(hDlg, IDC_WNDTEST_COMBO), "Green");

        SetControlText(hDlg, IDC_WNDTEST_NAME, "Bert");
        // The surrounding blanks are accepted, and the value arrives as -3, within -10 to 100.
        SetControlText(hDlg, IDC_WNDTEST_COUNT, " -3 ");
        SetControlText(hDlg, IDC_WNDTEST_SIZE, "0");
        // The largest value a DWORD can hold, so the upper limit itself must pass.
        SetControlText(hDlg, IDC_WNDTEST_LIMIT, "4294967295");
        // The box starts checked, so one click clears it and m_check ends as 0.
        ClickButton(hDlg, IDC_WNDTEST_CHECK);
        ClickButton(hDlg, IDC_WNDTEST_RADIO1);
        ::SendDlgItemMessageA(hDlg, IDC_WNDTEST_LIST, CB_SETCURSEL, 2, 0);
        // Not in the list: the combo hands back its typed text, not a selected entry.
        SetControlText(hDlg, IDC_WNDTEST_COMBO, "Purple");
        ClickButton(hDlg, IDC_WNDTEST_ACTION3);
        ClickButton(hDlg, IDC_WNDTEST_ACTION1);
        ClickButton(hDlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(dlg.m_name, "Bert");
    EXPECT_EQ(dlg.m_count, -3);
    EXPECT_EQ(dlg.m_size, 0u);
    EXPECT_EQ(dlg.m_limit, 4294967295u);
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_EQ(dlg.m_listIndex, 2);
    EXPECT_EQ(dlg.m_combo, "Purple");
    EXPECT_THAT(dlg.m_log, ElementsAre("action 3", "action 1"));
    // Loading the controls notified nobody; the user's typing did.
    EXPECT_EQ(dlg.m_nNameChanges, 1);
    EXPECT_TRUE(m_messageBoxes.Texts().empty());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, RefusedNumbersAreReportedAndKeepTheDialogOpen)
{
    CTestDialog dlg;
    int nFocusAfterRefusal = 0;
    // Five clicks on OK, four of them refused: "12x" is not a number, 150 parses but exceeds 100,
    // -1 is below zero, and 99999999999 exceeds 4294967295, the UINT maximum. The last click, with
    // 42 and 8, closes the dialog.
    CModalDriver driver([&](HWND hDlg) {
        SetControlText(hDlg, IDC_WNDTEST_COUNT, "12x");
        ClickButton(hDlg, IDOK);
        SetControlText(hDlg, IDC_WNDTEST_COUNT, "150");
        ClickButton(hDlg, IDOK);
        // The count has to be valid again before the size can be tested, because it is exchanged
        // first.
        SetControlText(hDlg, IDC_WNDTEST_COUNT, "42");
        SetControlText(hDlg, IDC_WNDTEST_SIZE, "-1");
        ClickButton(hDlg, IDOK);
        nFocusAfterRefusal = (int)::SendMessageA(hDlg, WM_TEST_GET_FOCUS, 0, 0);
        SetControlText(hDlg, IDC_WNDTEST_SIZE, "99999999999");
        ClickButton(hDlg, IDOK);
        SetControlText(hDlg, IDC_WNDTEST_SIZE, "8");
        ClickButton(hDlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finish());
    EXPECT_THAT(m_messageBoxes.Texts(),
                ElementsAre("Please enter an integer.", "Please enter an integer between -10 and 100.",
                            "Please enter a positive integer.", "Please enter a positive integer."));
    EXPECT_EQ(nFocusAfterRefusal, IDC_WNDTEST_SIZE);
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(dlg.m_size, 8u);
}

TEST_F(DialogTest, CancelLeavesTheMembersAlone)
{
    CTestDialog dlg;
    CModalDriver driver([](HWND hDlg) {
        SetControlText(hDlg, IDC_WNDTEST_NAME, "Changed");
        // Posted, so the callback does not wait for the dialog to close. Cancel ends the dialog
        // without reading the controls back.
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(dlg.m_name, "Anna");
}

TEST_F(DialogTest, DialogEndedWhileStartingReturnsAtOnce)
{
    CTestDialog dlg;
    // OnInitDialog passes this to EndDialog, and DoModal returns it. No driver is needed, as the
    // dialog closes itself.
    dlg.m_nEndInInit = 77;
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, MissingTemplateFailsAndLeavesTheParentEnabled)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CDialog dlg(28999, &parent);
    EXPECT_EQ(dlg.DoModal(), -1);
    // A modal dialog disables its owner while it runs, so a failed start must not leave the owner
    // disabled.
    EXPECT_TRUE(parent.IsWindowEnabled());
}

TEST_F(DialogTest, ModelessDialogTakesMessagesFromAWorkerAndEnterReachesTheOwnerDrawnButton)
{
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_WNDTEST));
    dlg.ShowWindow(SW_SHOW);
    // The exchange during creation has attached the member to the button made from the template.
    EXPECT_EQ(dlg.m_drawn.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDC_WNDTEST_DRAWN));

    HWND hDlg = dlg.m_hWnd;
    // The worker gets the bare window handle, not the dialog object, because wrapper maps belong
    // to a thread. It posts and returns without waiting for the handler.
    ASSERT_NE(AfxBeginThread(
                  [](LPVOID p) -> UINT { return ::PostMessageA(static_cast<HWND>(p), WM_TEST_WORKER_DONE, 9, 0) ? 0 : 1; },
                  hDlg),
              nullptr);
    // A posted message is handled only when this thread dispatches it, so the test pumps until the
    // log has its first entry.
    EXPECT_TRUE(PumpUntil([&] { return !dlg.m_log.empty(); }));

    dlg.GotoDlgCtrl(&dlg.m_drawn);
    PressKey(dlg.m_drawn.m_hWnd, VK_RETURN);
    // Enter went to the button, not to the dialog's default button (OK would have ended it).
    EXPECT_THAT(dlg.m_log, ElementsAre("worker 9 on dialog thread", "enter", "drawn clicked"));
    EXPECT_TRUE(dlg.IsWindowVisible());

    // Tab still moves the focus: the dialog's own key handling runs for other keys.
    HWND hWndBefore = ::GetFocus();
    PressKey(hWndBefore, VK_TAB);
    EXPECT_NE(::GetFocus(), hWndBefore);
    // Destroyed while the object is still whole, since the child controls and the log are its
    // members.
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ScreenshotShowsTheDialogWithItsControls)
{
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_WNDTEST));
    dlg.CenterWindow();
    dlg.ShowWindow(SW_SHOW);
    CString path = SaveScreenshot(dlg.m_hWnd, "WindowTestDialog");
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_NE(::GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);

    // The owner-drawn button's own colour, in the middle of where it lies.
    RECT rcDialog;
    RECT rcButton;
    dlg.GetWindowRect(&rcDialog);
    dlg.m_drawn.GetWindowRect(&rcButton);
    // Turns the button's centre from screen to dialog coordinates. With edges at 110 and 190 and
    // the dialog at 50, x is (110 + 190) / 2 - 50 = 100.
    EXPECT_EQ(ScreenshotPixel(dlg.m_hWnd, (rcButton.left + rcButton.right) / 2 - rcDialog.left,
                              (rcButton.top + rcButton.bottom) / 2 - rcDialog.top),
              kDrawnColour);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, LabelChoosesItsOwnColoursThroughReflectedCtlColor)
{
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_WNDTEST));
    dlg.ShowWindow(SW_SHOW);
    // What the label paints with: the brush it returned, not the dialog's.
    HDC hDC = ::GetDC(dlg.m_label.m_hWnd);
    // Sent to the dialog, as a static control does when painting. The dialog reflects it to the
    // label, whose brush comes back as the result and whose background colour stays set in the
    // device context.
    LRESULT hBrush = dlg.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)dlg.m_label.m_hWnd);
    EXPECT_EQ(::GetBkColor(hDC), kLabelColour);
    ::ReleaseDC(dlg.m_label.m_hWnd, hDC);
    LOGBRUSH lb = {};
    // GetObject returns the number of bytes written, so the full size proves the result is a real
    // brush.
    ASSERT_EQ(::GetObjectA((HBRUSH)hBrush, sizeof(lb), &lb), (int)sizeof(lb));
    EXPECT_EQ(lb.lbColor, kLabelColour);

    // The real painting asks too, and the label's corner shows its colour.
    int nAsked = dlg.m_label.m_nAsked;
    RECT rcDialog;
    RECT rcLabel;
    dlg.GetWindowRect(&rcDialog);
    dlg.m_label.GetWindowRect(&rcLabel);
    // The right and bottom edges lie just outside the window, so subtracting 2 lands one pixel in
    // from the last row and column.
    EXPECT_EQ(ScreenshotPixel(dlg.m_hWnd, rcLabel.right - 2 - rcDialog.left, rcLabel.bottom - 2 - rcDialog.top),
              kLabelColour);
    // Compared with the count taken after the message sent by hand, so the increase comes from
    // painting alone.
    EXPECT_GT(dlg.m_label.m_nAsked, nAsked);

    // Another static of the dialog keeps the dialog's colours.
    HWND hOther = ::GetWindow(::GetDlgItem(dlg.m_hWnd, IDC_WNDTEST_NAME), GW_HWNDPREV);
    // The window found is the sibling directly before the name field in the window order, a static
    // with no colour handler of its own.
    HDC hOtherDC = ::GetDC(hOther);
    EXPECT_NE(dlg.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hOtherDC, (LPARAM)hOther), hBrush);
    ::ReleaseDC(hOther, hOtherDC);
    dlg.DestroyWindow();
}
