#include "mfc/PromptLayer.h"

#include "mfc/Exception.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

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
    explicit BoxClicker(int nButton)
        : m_hActivated(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_nThread(::GetCurrentThreadId())
    {
        s_pClicker = this;
        m_hHook = ::SetWindowsHookExA(WH_CBT, CbtProc, nullptr, m_nThread);
        m_thread = std::thread([this, nButton] { Click(nButton); });
    }

    ~BoxClicker()
    {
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
        if (nCode == HCBT_ACTIVATE && ::GetClassNameA((HWND)wParam, name, sizeof(name)) && strcmp(name, "#32770") == 0 &&
            s_pClicker->m_hBox == nullptr) {
            s_pClicker->m_hBox = (HWND)wParam;
            ::SetEvent(s_pClicker->m_hActivated);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    void Click(int nButton)
    {
        if (::WaitForSingleObject(m_hActivated, kTestWaitMs) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "no dialog appeared";
            // Whatever the thread shows instead is closed, so that the test ends.
            ::EnumThreadWindows(m_nThread, PostClose, 0);
            return;
        }
        char caption[256] = "";
        ::GetWindowTextA(m_hBox, caption, sizeof(caption));
        m_caption = caption;
        HWND hButton = ::GetDlgItem(m_hBox, nButton);
        EXPECT_NE(nullptr, hButton) << "the box has no button " << nButton;
        ::SendMessageA(hButton != nullptr ? hButton : m_hBox, hButton != nullptr ? BM_CLICK : WM_CLOSE, 0, 0);
    }

    static BoxClicker* s_pClicker;
    HANDLE m_hActivated;
    DWORD m_nThread;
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
        WindowCreationCounter counter;
        EXPECT_TRUE(counter.IsHooked());
        EXPECT_EQ(IDNO, AfxMessageBox("Replace the file?", MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(IDCANCEL, CPromptLayer::MessageBox("Insert disk 2", "Disk", MB_OKCANCEL, ::GetDesktopWindow()));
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
    EXPECT_EQ(8u, prompts.Logged().size());
}

TEST(CPromptLayer, ScriptAnswersAndRecordsMessageBoxes)
{
    PromptScript script;
    script.ExpectMessageBox(IDYES, "Copy").ExpectMessageBox(IDRETRY, "disk");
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
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            nAnswer = AfxMessageBox("Delete everything?", MB_YESNO);
        },
        "Unexpected question: Message box \"Delete everything?\"");
    EXPECT_EQ(IDNO, nAnswer);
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
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(kThreads, nRetries.load());
    EXPECT_EQ((size_t)kThreads, script.Asked().size());
}

TEST(CPromptLayer, OwnDialogsAnsweredByIdWithTheTextTyped)
{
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
        caption = clicker.Caption();
    }
    EXPECT_EQ(IDYES, nAnswer);
    EXPECT_STREQ("Vaultra", caption);
    EXPECT_GT(counter.Count(), 0);
}

TEST(CPromptLayer, DescribesEachQuestionOnOneLine)
{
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
    own.nAnswer = 1016;
    own.strReply = "never shown";
    EXPECT_STREQ("Message box \"Insert disk 2\\nthen press OK\" (caption \"Disk\", type 0x21): Cancel",
                 CPromptLayer::Describe(box));
    EXPECT_STREQ("Save-file dialog \"Export\": OK \"C:\\a.zex\"", CPromptLayer::Describe(save));
    EXPECT_STREQ("Dialog FileError \"Cannot read\": 1016", CPromptLayer::Describe(own));
}
