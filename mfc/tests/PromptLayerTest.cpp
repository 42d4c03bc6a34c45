/*
 * Checks the layer through which a program asks its questions, in its three modes. Unattended, it
 * gives a safe answer and logs the question; scripted, it takes the answers a PromptScript expects
 * and reports surprises as test failures; interactive, it shows the real box. The scope objects
 * switch the mode and put it back at their end, so tests that show a real box first assert that
 * the mode is interactive. There a BoxClicker presses the button from a second thread while the
 * test thread waits inside the box.
 */
#include "mfc/PromptLayer.h"

#include "mfc/Exception.h"
#include "mfc/MessageMap.h"
#include "mfc/Rect.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// Posts instead of sending, so the clicker's thread does not wait on the windows it closes.
BOOL CALLBACK PostClose(HWND hwnd, LPARAM)
{
    ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

int CountThreadWindows()
{
    int n = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, (LPARAM)&n);
    return n;
}

// Clicks a button of the next dialog the calling thread activates, from a thread of its own, the way a
// person would answer a real message box. Gives up after kTestWaitMs and closes what it finds.
class BoxClicker
{
public:
    // inspect, when given, looks at the box (on the clicker's thread) before it is answered.
    explicit BoxClicker(int nButton, std::function<void(HWND)> inspect = nullptr)
        : m_hActivated(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_nThread(::GetCurrentThreadId()),
          m_inspect(std::move(inspect))
    {
        // A hook procedure gets no user pointer, so it finds the clicker through this static,
        // which must be set before the hook exists. For the same reason just one clicker may live
        // at a time.
        s_pClicker = this;
        m_hHook = ::SetWindowsHookExA(WH_CBT, CbtProc, nullptr, m_nThread);
        // Started last, when the event and the hook it relies on are in place.
        m_thread = std::thread([this, nButton] { Click(nButton); });
    }

    ~BoxClicker()
    {
        // The thread uses the event handle and m_hBox, so it has to end before anything is
        // released. If no box came, this waits out the clicker's timeout.
        m_thread.join();
        ::UnhookWindowsHookEx(m_hHook);
        ::CloseHandle(m_hActivated);
        s_pClicker = nullptr;
    }

    // The box's caption, read before it was answered; empty when no box came.
    CString Caption() const { return m_caption; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        char name[16] = "";
        // #32770 is the system's window class for dialogs, message boxes included. Other
        // activations pass, and so do later dialogs once m_hBox is set.
        if (nCode == HCBT_ACTIVATE && ::GetClassNameA((HWND)wParam, name, sizeof(name)) && strcmp(name, "#32770") == 0 &&
            s_pClicker->m_hBox == nullptr) {
            // Stored before the event is set: Click reads m_hBox only after the wait has
            // succeeded.
            s_pClicker->m_hBox = (HWND)wParam;
            ::SetEvent(s_pClicker->m_hActivated);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    void Click(int nButton)
    {
        // Without a limit a missing box would leave the join in the destructor waiting forever.
        if (::WaitForSingleObject(m_hActivated, kTestWaitMs) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "no dialog appeared";
            // Whatever the thread shows instead is closed, so that the test ends.
            ::EnumThreadWindows(m_nThread, PostClose, 0);
            return;
        }
        char caption[256] = "";
        ::GetWindowTextA(m_hBox, caption, sizeof(caption));
        // Read before the click, since the box is gone once it is answered.
        m_caption = caption;
        if (m_inspect)
            m_inspect(m_hBox);
        HWND hButton = ::GetDlgItem(m_hBox, nButton);
        // If the button is missing, the failure is recorded and the box gets WM_CLOSE in place of
        // the click.
        EXPECT_NE(nullptr, hButton) << "the box has no button " << nButton;
        ::SendMessageA(hButton != nullptr ? hButton : m_hBox, hButton != nullptr ? BM_CLICK : WM_CLOSE, 0, 0);
    }

    static BoxClicker* s_pClicker;
    HANDLE m_hActivated;
    DWORD m_nThread;
    std::function<void(HWND)> m_inspect;
    HHOOK m_hHook = nullptr;
    HWND m_hBox = nullptr;
    CString m_caption;
    std::thread m_thread;
};

BoxClicker* BoxClicker::s_pClicker = nullptr;

}  // namespace

TEST(CPromptLayer, UnattendedAnswerOfEachTypeOfBox)
{
    struct Case
    {
        UINT nType;
        int nAnswer;
    };
    // The safe answer is the button that commits to least: Cancel where there is one, otherwise
    // No, Abort or a lone OK.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_CANCELTRYCONTINUE, IDCANCEL},
        // Icons and default buttons change nothing: Yes stays unanswered even where it is the default.
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1, IDNO},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDNO},
        {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON2, IDABORT},
        {MB_RETRYCANCEL | MB_ICONSTOP | MB_DEFBUTTON1, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1, IDCANCEL},
    };
    UnattendedPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        EXPECT_EQ(c.nAnswer, CPromptLayer::SafeAnswer(c.nType));
        EXPECT_TRUE(CPromptLayer::IsButtonOf(c.nType, c.nAnswer));
        // 7 is the help context, which must turn up in the log as nIDHelp.
        EXPECT_EQ(c.nAnswer, AfxMessageBox("Go on?", c.nType, 7));
    }
    const std::vector<CPromptQuestion> logged = prompts.Logged();
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), logged.size());
    for (size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(promptMessageBox, logged[i].kind);
        EXPECT_STREQ("Go on?", logged[i].strText);
        EXPECT_EQ(cases[i].nType, logged[i].nType);
        EXPECT_EQ(7u, logged[i].nIDHelp);
        EXPECT_EQ(cases[i].nAnswer, logged[i].nAnswer);
    }
}

TEST(CPromptLayer, ButtonsOfABox)
{
    // Only the button part of the type counts; the icon flag is ignored.
    EXPECT_TRUE(CPromptLayer::IsButtonOf(MB_YESNO | MB_ICONQUESTION, IDYES));
    EXPECT_FALSE(CPromptLayer::IsButtonOf(MB_YESNO, IDCANCEL));
    EXPECT_FALSE(CPromptLayer::IsButtonOf(MB_OK, IDCANCEL));
    EXPECT_TRUE(CPromptLayer::IsButtonOf(MB_ABORTRETRYIGNORE, IDIGNORE));
    EXPECT_FALSE(CPromptLayer::IsButtonOf(MB_RETRYCANCEL, IDOK));
    // A type the system does not know has no buttons; cancelling is the only safe answer.
    EXPECT_FALSE(CPromptLayer::IsButtonOf(0x0F, IDOK));
    EXPECT_EQ(IDCANCEL, CPromptLayer::SafeAnswer(0x0F));
}

TEST(CPromptLayer, UnattendedShowsNoWindowOnAnyThread)
{
    UnattendedPrompts prompts;
    auto askAll = [] {
        // Made inside the lambda, so that each call has a counter created on the thread that does
        // the asking. Without a working hook a count of 0 would mean nothing, hence the IsHooked
        // check.
        WindowCreationCounter counter;
        EXPECT_TRUE(counter.IsHooked());
        EXPECT_EQ(IDNO, AfxMessageBox("Replace the file?", MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(IDCANCEL, CPromptLayer::MessageBox("Insert disk 2", "Disk", MB_OKCANCEL, ::GetDesktopWindow()));
        // 1016 is the answer to give unattended; 1021 would come back only if the function that
        // shows the dialog were called.
        EXPECT_EQ(1016, CPromptLayer::Ask("FileError", "Cannot read", 1016, [] { return 1021; }));
        CString folder = "C:\\";
        EXPECT_FALSE(CPromptLayer::BrowseForFolder(nullptr, "Where?", BIF_RETURNONLYFSDIRS, folder));
        EXPECT_STREQ("C:\\", folder);
        EXPECT_EQ(0, counter.Count());
    };
    const int nWindows = CountThreadWindows();
    askAll();
    EXPECT_EQ(nWindows, CountThreadWindows());
    EXPECT_EQ(0u, RunOnWorker([&askAll] {
        askAll();
        return 0u;
    }));
    // Four questions in askAll, asked on two threads.
    EXPECT_EQ(8u, prompts.Logged().size());
}

TEST(CPromptLayer, ScriptAnswersAndRecordsMessageBoxes)
{
    PromptScript script;
    // The second argument is matched against part of the question's text: "Copy" is found in "Copy
    // %1 to %2?". Expectations are used up in order.
    script.ExpectMessageBox(IDYES, "Copy").ExpectMessageBox(IDRETRY, "disk");
    // 100 is a string resource; its raw text is asked, with the placeholders unfilled.
    EXPECT_EQ(IDYES, AfxMessageBox(100, MB_YESNO | MB_ICONQUESTION));
    const HWND hOwner = ::GetDesktopWindow();
    EXPECT_EQ(IDRETRY, CPromptLayer::MessageBox("Insert the disk", "Open Backup File failed",
                                                MB_RETRYCANCEL | MB_ICONSTOP, hOwner));
    EXPECT_EQ(0u, script.Remaining());
    const std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(promptMessageBox, asked[0].kind);
    EXPECT_STREQ("Copy %1 to %2?", asked[0].strText);
    EXPECT_STREQ("mfc_tests", asked[0].strCaption);   // the program's name when none is given
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), asked[0].nType);
    EXPECT_EQ(100u, asked[0].nIDHelp);   // the string's id is the help context
    EXPECT_EQ(IDYES, asked[0].nAnswer);
    EXPECT_STREQ("Open Backup File failed", asked[1].strCaption);
    EXPECT_EQ(hOwner, asked[1].hOwner);
    EXPECT_EQ(IDRETRY, asked[1].nAnswer);
}

TEST(CPromptLayer, ScriptFailsAnUnexpectedQuestionAndGivesTheSafeAnswer)
{
    int nAnswer = 0;
    // The macro demands exactly one failure containing the given text, and the script must report
    // it and still return an answer.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            nAnswer = AfxMessageBox("Delete everything?", MB_YESNO);
        },
        "Unexpected question: Message box \"Delete everything?\"");
    EXPECT_EQ(IDNO, nAnswer);
    // A question that does not match leaves the expectation in place. The inner EXPECT_EQ must
    // therefore pass, since a second failure would break the macro's count.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            script.ExpectMessageBox(IDYES, "Overwrite");
            nAnswer = AfxMessageBox("Delete everything?", MB_YESNOCANCEL);
            // The expected question stays next.
            EXPECT_EQ(IDYES, AfxMessageBox("Overwrite it?", MB_YESNO));
        },
        "Expected: message box Overwrite");
    EXPECT_EQ(IDCANCEL, nAnswer);
}

TEST(CPromptLayer, ScriptFailsAnAnswerTheBoxCannotGive)
{
    int nAnswer = 0;
    // 6 is IDYES and 0x1 is MB_OKCANCEL, a box that has no Yes button.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            script.ExpectMessageBox(IDYES);
            nAnswer = AfxMessageBox("Insert the next disk", MB_OKCANCEL);
        },
        "6 is not a button of a box of type 0x1");
    EXPECT_EQ(IDCANCEL, nAnswer);
}

TEST(CPromptLayer, ScriptFailsForQuestionsNeverAsked)
{
    // The failure comes when the script's scope ends with an expectation left over, so the script
    // lives inside the macro's block.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            script.ExpectDialog("Password", IDOK, "secret");
        },
        "Expected question never asked: dialog Password");
}

TEST(CPromptLayer, ScriptAnswersQuestionsOfWorkerThreads)
{
    PromptScript script;
    const int kThreads = 4;
    // Equal expectations, because the order in which the workers ask is not fixed.
    for (int i = 0; i < kThreads; ++i)
        script.ExpectMessageBox(IDRETRY, "locked");
    std::atomic<int> nRetries{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
        workers.emplace_back([&nRetries] {
            if (AfxMessageBox("The file is locked", MB_RETRYCANCEL) == IDRETRY)
                ++nRetries;
        });
    }
    // The retry count and the script's list are complete only after all workers are joined.
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(kThreads, nRetries.load());
    EXPECT_EQ((size_t)kThreads, script.Asked().size());
}

TEST(CPromptLayer, OwnDialogsAnsweredByIdWithTheTextTyped)
{
    // Shows whether the layer called the function that stands for the real dialog; it may do so
    // only in interactive mode.
    bool bShown = false;
    auto show = [&bShown] {
        bShown = true;
        return IDOK;
    };
    CString password = "old";
    {
        PromptScript script;
        script.ExpectDialog("Password", IDOK, "s3cret");
        EXPECT_EQ(IDOK, CPromptLayer::Ask("Password", "Enter the password", IDCANCEL, show, &password));
        EXPECT_STREQ("s3cret", password);
        ASSERT_EQ(1u, script.Asked().size());
        EXPECT_STREQ("Password", script.Asked()[0].strId);
        EXPECT_STREQ("Enter the password", script.Asked()[0].strText);
    }
    {
        UnattendedPrompts prompts;
        EXPECT_EQ(IDCANCEL, CPromptLayer::Ask("Password", "Enter the password", IDCANCEL, show, &password));
        // The text from the scripted answer must not remain when the dialog is cancelled
        // unattended.
        EXPECT_STREQ("", password);
        ASSERT_EQ(1u, prompts.Logged().size());
        EXPECT_EQ(IDCANCEL, prompts.Logged()[0].nAnswer);
    }
    EXPECT_FALSE(bShown);
    ASSERT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
    EXPECT_EQ(IDOK, CPromptLayer::Ask("Password", "Enter the password", IDCANCEL, show, &password));
    EXPECT_TRUE(bShown);
}

TEST(CPromptLayer, ScopesPutTheModeBack)
{
    ASSERT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
    {
        UnattendedPrompts prompts;
        {
            PromptScript script;
            EXPECT_EQ(CPromptLayer::modeScripted, CPromptLayer::GetMode());
        }
        // The inner scope returns to the mode it found, not to interactive.
        EXPECT_EQ(CPromptLayer::modeUnattended, CPromptLayer::GetMode());
    }
    EXPECT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
}

TEST(CPromptLayer, InteractiveShowsARealBoxThatAPersonAnswers)
{
    ASSERT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
    WindowCreationCounter counter;
    int nAnswer = 0;
    CString caption;
    {
        BoxClicker clicker(IDYES);
        nAnswer = CPromptLayer::MessageBox("Overwrite the backup?", "Vaultra", MB_YESNO | MB_ICONQUESTION);
        // Taken while the clicker still exists; the caption was stored before the click, so it is
        // complete once the click has ended MessageBox.
        caption = clicker.Caption();
    }
    EXPECT_EQ(IDYES, nAnswer);
    EXPECT_STREQ("Vaultra", caption);
    EXPECT_GT(counter.Count(), 0);
}

// A window in the middle of the screen whose command shows a box, as a program's dialog does: the
// box lies over its owner.
class CBoxOwner : public CWnd
{
public:
    int m_nAnswer = 0;

protected:
    afx_msg void OnAsk() { m_nAnswer = CPromptLayer::MessageBox("The backup file cannot be found.", "Vaultra", MB_OK, m_hWnd); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBoxOwner, CWnd)
    ON_COMMAND(100, OnAsk)
END_MESSAGE_MAP()

// Share of the pixels that are black.
double BlackShare(const std::vector<COLORREF>& pixels)
{
    size_t nBlack = 0;
    for (COLORREF clr : pixels)
        nBlack += clr == RGB(0, 0, 0);
    // No pixels count as fully black, so a failed capture cannot pass the check for a small share.
    return pixels.empty() ? 1.0 : (double)nBlack / (double)pixels.size();
}

TEST(CPromptLayer, ARealBoxOverItsOwnerIsPaintedOnTheScreen)
{
    ASSERT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    CBoxOwner owner;
    // Half of 500 by 360 is taken off the screen's centre, so on a 1920 by 1080 screen the window
    // starts at 710, 360.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, cxScreen / 2 - 250,
                               cyScreen / 2 - 180, 500, 360, nullptr, nullptr));
    owner.UpdateWindow();
    std::vector<COLORREF> shown;
    std::vector<COLORREF> drawn;
    CRect rectBox;
    {
        BoxClicker clicker(IDOK, [&](HWND hBox) {
            // The box paints on its own thread; its paint and the next message it takes come before
            // the screen is read.
            ::UpdateWindow(hBox);
            ::SendMessageA(hBox, WM_NULL, 0, 0);
            ::GetWindowRect(hBox, &rectBox);
            // One capture comes from the screen, the other from the window itself; comparing them
            // tells a box that did not paint from one that is covered or black on the screen.
            shown = ScreenPixels(rectBox);
            drawn = WindowPixels(hBox);
            SaveScreenArea(CRect(0, 0, cxScreen, cyScreen), "message_box_over_owner");
        });
        // Returns only after the box is answered, because the handler runs inside the call; the
        // block's end then joins the clicker that filled the captures.
        owner.SendMessage(WM_COMMAND, 100);
    }
    EXPECT_EQ(IDOK, owner.m_nAnswer);
    CRect rectOwner;
    owner.GetWindowRect(rectOwner);
    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(rectBox, rectOwner)) << "the box does not lie over its owner";
    // The box drew itself (dark text and little else), and the screen shows what it drew, not black
    // nor the owner below.
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(drawn.size(), shown.size());
    EXPECT_LT(BlackShare(drawn), 0.2);
    size_t nSame = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        nSame += drawn[i] == shown[i];
    EXPECT_GT((double)nSame / (double)drawn.size(), 0.95);
    owner.DestroyWindow();
}

// A box asked without an owner, from a command of the active window, as pages ask theirs: the
// window holds it, disabled until it is answered, so nothing can be done (or closed) beneath it.
TEST(CPromptLayer, ABoxWithoutOwnerIsHeldByTheActiveWindow)
{
    ASSERT_EQ(CPromptLayer::modeInteractive, CPromptLayer::GetMode());
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Asking", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
    ::SetActiveWindow(window.m_hWnd);
    // The layer has to find the active window by itself, so the test proves nothing unless it is
    // this one.
    ASSERT_EQ(window.m_hWnd, ::GetActiveWindow());
    // Both start with values that fail the checks below, in case the box is never inspected.
    HWND hBoxOwner = nullptr;
    BOOL bWindowEnabled = TRUE;
    {
        BoxClicker clicker(IDOK, [&](HWND hBox) {
            hBoxOwner = ::GetWindow(hBox, GW_OWNER);
            bWindowEnabled = ::IsWindowEnabled(window.m_hWnd);
        });
        EXPECT_EQ(IDOK, CPromptLayer::MessageBox("Choose the identity first.", "Vaultra", MB_OK));
    }
    EXPECT_EQ(window.m_hWnd, hBoxOwner);
    EXPECT_FALSE(bWindowEnabled);
    EXPECT_TRUE(::IsWindowEnabled(window.m_hWnd));
    window.DestroyWindow();
}

TEST(CPromptLayer, DescribesEachQuestionOnOneLine)
{
    // The kind is left at its default, which is described as a message box. The line break has to
    // appear as \n, and 0x21 is MB_OKCANCEL (0x1) with MB_ICONQUESTION (0x20).
    CPromptQuestion box;
    box.strText = "Insert disk 2\nthen press OK";
    box.strCaption = "Disk";
    box.nType = MB_OKCANCEL | MB_ICONQUESTION;
    box.nAnswer = IDCANCEL;
    CPromptQuestion save;
    save.kind = promptSaveFile;
    save.strText = "Export";
    save.nAnswer = IDOK;
    save.paths = {"C:\\a.zex"};
    CPromptQuestion own;
    own.kind = promptDialog;
    own.strId = "FileError";
    own.strText = "Cannot read";
    // Not a standard button, so the number itself is printed.
    own.nAnswer = 1016;
    // Typed text can be a password, so the description must leave it out.
    own.strReply = "never shown";
    EXPECT_STREQ("Message box \"Insert disk 2\\nthen press OK\" (caption \"Disk\", type 0x21): Cancel",
                 CPromptLayer::Describe(box));
    EXPECT_STREQ("Save-file dialog \"Export\": OK \"C:\\a.zex\"", CPromptLayer::Describe(save));
    EXPECT_STREQ("Dialog FileError \"Cannot read\": 1016", CPromptLayer::Describe(own));
}
