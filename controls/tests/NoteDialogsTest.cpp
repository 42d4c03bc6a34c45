/*
 * Drives two dialogs as a user would and checks what reaches the world outside them. The note runs
 * modeless under a real owner window that counts the cancel message. The link dialog runs modal,
 * so the clicks wait in a CModalDriver made before DoModal, and a recorder holds the system calls
 * they cause. The last test answers through UnattendedPrompts instead and counts the windows
 * created. Each test loads the resource module before it makes a dialog.
 */
#include "controls/ProgressNoteDlg.h"
#include "controls/WebLinkDlg.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

// The owner of the note: counts the cancellations it is told of.
class CNoteOwner : public CWnd
{
public:
    int m_nCancels = 0;

protected:
    afx_msg LRESULT OnNoteCancel(WPARAM, LPARAM)
    {
        ++m_nCancels;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoteOwner, CWnd)
    ON_MESSAGE(WM_PROGRESS_NOTE_CANCEL, OnNoteCancel)
END_MESSAGE_MAP()

TEST(ProgressNoteTest, CancelTellsTheOwnerAndClosesTheNote)
{
    CTestResourceModule resources("Pentra.dll");
    CNoteOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
    CProgressNoteDlg note;
    ASSERT_TRUE(note.Create(&owner));
    note.ShowWindow(SW_SHOW);
    LOGFONTA lf = {};
    ::GetObjectA((HGDIOBJ)note.m_text.SendMessage(WM_GETFONT), sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    ASSERT_FALSE(SaveScreenshot(note, "progress_note").IsEmpty());

    // Kept because note.m_hWnd is null once the note has closed, while IsWindow needs the old
    // handle.
    HWND hNote = note.m_hWnd;
    ClickButton(hNote, IDCANCEL);
    // Waiting on the counter lets the test pass whether the message is sent or posted.
    ASSERT_TRUE(PumpUntil([&] { return owner.m_nCancels == 1; }));
    EXPECT_FALSE(::IsWindow(hNote));
    EXPECT_EQ(note.m_hWnd, nullptr);
    owner.DestroyWindow();
}

TEST(WebLinkTest, TheLinkButtonOpensTheAddressThroughTheSystemActions)
{
    CTestResourceModule resources("Pentra.dll");
    SystemActionsRecorder actions;
    CWebLinkDlg dlg("https://www.example.com/news.htm");
    CModalDriver driver([](HWND hDlg) {
        ClickButton(hDlg, IDC_WEB_LINK_OPEN);
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finish());
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    // Exactly one call: the OK click that ends the dialog must not open the address a second time.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].strAction, "ShellExecute");
    EXPECT_EQ(calls[0].strVerb, "open");
    EXPECT_EQ(calls[0].strTarget, "https://www.example.com/news.htm");
}

TEST(WebLinkTest, AnEmptyAddressOpensNothing)
{
    CTestResourceModule resources("Pentra.dll");
    SystemActionsRecorder actions;
    CWebLinkDlg dlg;
    CModalDriver driver([](HWND hDlg) {
        ClickButton(hDlg, IDC_WEB_LINK_OPEN);
        ClickButton(hDlg, IDCANCEL);
    });
    // The Cancel click can give this result only if the Open click before it left the dialog
    // running.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(actions.Calls().empty());
}

TEST(WebLinkTest, AnUnattendedRunGetsCancelWithoutAWindow)
{
    CTestResourceModule resources("Pentra.dll");
    UnattendedPrompts unattended;
    WindowCreationCounter windows;
    // Without the hook a count of zero would prove nothing.
    ASSERT_TRUE(windows.IsHooked());
    CWebLinkDlg dlg("https://www.example.com/");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(windows.Count(), 0);
    std::vector<CPromptQuestion> logged = unattended.Logged();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].strId, "WebLink");
    EXPECT_EQ(logged[0].nAnswer, IDCANCEL);
}

}  // namespace
