// The mail viewer on .dbx files written from the format's tables: the message list, the message
// shown as text through a temporary ".eml" that never outlives the next one or the dialog,
// exports (one, and two of one subject: the second with "(1)"), a file the reader fails in (the
// messages before the damage stay, the error is shown), Escape and the close box, printing into
// metafiles (pages and their text) and the preview window. A shown message's name that holds
// another's file by then keeps it.
#include "ui/dialogs/MailViewDlg.h"

#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "platform/HtmlPreviewWnd.h"
#include "resources/ResourceIds.h"
#include "ui/tests/tooldialogs/ListRows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string MailFixture(const char* pszName)
{
    return TestFixturePath(std::string("mailview\\") + pszName);
}

std::string Cell(HWND hDlg, int nRow, int nColumn)
{
    return ListTexts(TestControl(hDlg, IDC_MAILVIEW_LIST), nColumn)[(size_t)nRow];
}

int RowCount(HWND hDlg)
{
    return (int)ListTexts(TestControl(hDlg, IDC_MAILVIEW_LIST)).size();
}

void SelectRows(HWND hDlg, const std::vector<int>& rows)
{
    SelectListRows(TestControl(hDlg, IDC_MAILVIEW_LIST), rows);
}

// The texts drawn into a metafile, one string per text record.
std::vector<std::string> MetafileTexts(HENHMETAFILE hMetafile)
{
    std::vector<std::string> texts;
    ::EnumEnhMetaFile(
        nullptr, hMetafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam) -> int {
            auto* pTexts = reinterpret_cast<std::vector<std::string>*>(lParam);
            if (pRecord->iType == EMR_EXTTEXTOUTW) {
                const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
                const WCHAR* pChars = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(pRecord) + pText->emrtext.offString);
                std::string text;
                for (DWORD i = 0; i < pText->emrtext.nChars; i++)
                    text += (char)pChars[i];
                pTexts->push_back(text);
            } else if (pRecord->iType == EMR_EXTTEXTOUTA) {
                const auto* pText = reinterpret_cast<const EMREXTTEXTOUTA*>(pRecord);
                const char* pChars = reinterpret_cast<const char*>(pRecord) + pText->emrtext.offString;
                pTexts->push_back(std::string(pChars, pText->emrtext.nChars));
            }
            return 1;
        },
        &texts, nullptr);
    return texts;
}

// Pages printed into metafiles, one per page, on a Letter sheet at 96 pixels per inch.
class MetafilePages : public CHtmlPrintSink
{
public:
    MetafilePages() : m_hScreen(::GetDC(nullptr)) {}
    ~MetafilePages() override
    {
        for (HENHMETAFILE h : m_pages)
            ::DeleteEnhMetaFile(h);
        ::ReleaseDC(nullptr, m_hScreen);
    }
    HDC GetReferenceDC() override { return m_hScreen; }
    SIZE GetPageSize() override { return {816, 1056}; }
    SIZE GetResolution() override { return {96, 96}; }
    BOOL StartDocument(LPCSTR lpszName) override
    {
        m_strName = lpszName;
        m_bStarted = TRUE;
        return TRUE;
    }
    HDC StartPage() override
    {
        m_hPage = ::CreateEnhMetaFileA(m_hScreen, nullptr, nullptr, nullptr);
        return m_hPage;
    }
    BOOL EndPage() override
    {
        m_pages.push_back(::CloseEnhMetaFile(m_hPage));
        m_hPage = nullptr;
        return TRUE;
    }
    BOOL EndDocument() override
    {
        m_bEnded = TRUE;
        return TRUE;
    }
    void AbortDocument() override {}

    HDC m_hScreen;
    HDC m_hPage = nullptr;
    std::vector<HENHMETAFILE> m_pages;
    CString m_strName;
    BOOL m_bStarted = FALSE;
    BOOL m_bEnded = FALSE;
};

// The printer of the test: the pages go to metafiles the test keeps.
class CMetafileMailViewDlg : public CMailViewDlg
{
public:
    MetafilePages* LastPrint() { return m_prints.empty() ? nullptr : m_prints.back().get(); }

protected:
    std::unique_ptr<CHtmlPrintSink> ChoosePrinter() override
    {
        m_prints.push_back(std::make_shared<MetafilePages>());
        return std::make_unique<KeptSink>(m_prints.back());
    }

private:
    // What the dialog prints into and drops at the end: it leaves the pages to the test.
    class KeptSink : public CHtmlPrintSink
    {
    public:
        explicit KeptSink(std::shared_ptr<MetafilePages> pTarget) : m_pTarget(std::move(pTarget)) {}
        HDC GetReferenceDC() override { return m_pTarget->GetReferenceDC(); }
        SIZE GetPageSize() override { return m_pTarget->GetPageSize(); }
        SIZE GetResolution() override { return m_pTarget->GetResolution(); }
        BOOL StartDocument(LPCSTR lpszName) override { return m_pTarget->StartDocument(lpszName); }
        HDC StartPage() override { return m_pTarget->StartPage(); }
        BOOL EndPage() override { return m_pTarget->EndPage(); }
        BOOL EndDocument() override { return m_pTarget->EndDocument(); }
        void AbortDocument() override { m_pTarget->AbortDocument(); }

    private:
        std::shared_ptr<MetafilePages> m_pTarget;
    };
    std::vector<std::shared_ptr<MetafilePages>> m_prints;
};

class MailViewDlgTest : public ::testing::Test
{
protected:
    MailViewDlgTest() : m_resources("Pentra.dll") {}

    INT_PTR Run(CMailViewDlg& dlg, const char* pszFixture, std::function<void(HWND)> script)
    {
        dlg.m_strFolderFile = MailFixture(pszFixture).c_str();
        dlg.m_strText1 = "Identity: Main Identity";
        dlg.m_strText2 = "Folder: Inbox";
        dlg.m_strText3 = pszFixture;
        return DoModalDriven(dlg, script);
    }

    // Selects the row and waits for its message on view.
    static std::string Show(CMailViewDlg& dlg, HWND hDlg, int nRow)
    {
        SelectRows(hDlg, {nRow});
        CString strShown = dlg.GetShownFile();
        EXPECT_FALSE(strShown.IsEmpty());
        EXPECT_TRUE(PollUntil([&dlg, &strShown] { return dlg.GetView().GetLocationURL().Find(strShown) >= 0; }));
        return (LPCSTR)strShown;
    }

    CTestResourceModule m_resources;
    TempFolder m_scratch;
};

TEST_F(MailViewDlgTest, ListsShowsAndExportsTheMessages)
{
    std::string exported = m_scratch.PathOf("one.eml");
    PromptScript script;
    script.ExpectSaveFile(exported.c_str());
    script.ExpectFolder(m_scratch.Path().c_str());
    CMailViewDlg dlg;
    std::string first, second;
    std::vector<CPromptQuestion> asked;
    EXPECT_EQ(IDOK, Run(dlg, "Viewer.dbx", [&](HWND hDlg) {
                  EXPECT_EQ(4, RowCount(hDlg));
                  EXPECT_EQ(CString("4 Message(s)"), GetControlText(hDlg, IDC_MAILVIEW_COUNT));
                  EXPECT_EQ((std::vector<std::string>{"Sender 1", "Re: Plans for Friday?", "account 1", "05/31/2024 01:00 PM"}),
                            (std::vector<std::string>{Cell(hDlg, 0, 0), Cell(hDlg, 0, 1), Cell(hDlg, 0, 2), Cell(hDlg, 0, 3)}));
                  EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDCANCEL)));
                  first = Show(dlg, hDlg, 0);
                  EXPECT_TRUE(ReadWholeFile(first).find("Subject: Re: Plans for Friday?\nTo:") == std::string::npos);
                  EXPECT_NE(std::string::npos, ReadWholeFile(first).find("Line 3 of message 1.\n"));
                  EXPECT_EQ(std::string::npos, ReadWholeFile(first).find('\r'));
                  EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDCANCEL)));
                  ClickButton(hDlg, IDCANCEL);
                  second = Show(dlg, hDlg, 3);
                  // The message shown before is gone.
                  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(first.c_str()));
                  // The view paints its new page on its own time: the picture waits for it.
                  ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                  SaveScreenshot(hDlg, "mail_viewer");
                  // Resized, the buttons keep their corners and the two views share the room.
                  RECT rcBefore, rcOk, rcOkAfter, rcList, rcView, rcClient;
                  ::GetWindowRect(hDlg, &rcBefore);
                  ::GetWindowRect(TestControl(hDlg, IDOK), &rcOk);
                  ::SetWindowPos(hDlg, nullptr, 0, 0, rcBefore.right - rcBefore.left + 100, rcBefore.bottom - rcBefore.top + 80,
                                 SWP_NOMOVE | SWP_NOZORDER);
                  ::GetWindowRect(TestControl(hDlg, IDOK), &rcOkAfter);
                  EXPECT_EQ(rcOk.left + 100, rcOkAfter.left);
                  EXPECT_EQ(rcOk.top + 80, rcOkAfter.top);
                  ::GetClientRect(hDlg, &rcClient);
                  ::GetWindowRect(TestControl(hDlg, IDC_MAILVIEW_LIST), &rcList);
                  ::GetWindowRect(TestControl(hDlg, IDC_MAILVIEW_VIEW), &rcView);
                  EXPECT_EQ(rcClient.right - 20, rcList.right - rcList.left);
                  EXPECT_EQ(rcList.bottom - rcList.top, rcView.bottom - rcView.top);
                  // Two messages of one subject into one folder: the second gets "(1)".
                  SelectRows(hDlg, {1, 2});
                  ClickButton(hDlg, IDCANCEL);
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_EQ(0u, script.Remaining());
    asked = script.Asked();
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(CString("Re Plans for Friday.eml"), asked[0].strInitial);
    EXPECT_EQ(CString("*.eml"), asked[0].strFilter.Mid(asked[0].strFilter.Find('|') + 1, 5));
    std::string text = ReadWholeFile(exported);
    EXPECT_EQ(0u, text.find("From: sender1@example.org\nTo: zelvo@example.org\nSubject: Re: Plans for Friday?\n")) << text;
    EXPECT_NE(std::string::npos, ReadWholeFile(m_scratch.PathOf("Holiday photos.eml")).find("message 2."));
    EXPECT_NE(std::string::npos, ReadWholeFile(m_scratch.PathOf("Holiday photos(1).eml")).find("message 3."));
    // The last message shown does not outlive the dialog.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(second.c_str()));
}

// The message shown is a file of the dialog's own in the temporary folder every program shares:
// once another's file lies under its name (the dialog's own gone), neither the next message shown
// nor the dialog's end removes it.
TEST_F(MailViewDlgTest, AShownMessagesNameThatHoldsAnothersFileNowKeepsIt)
{
    CMailViewDlg dlg;
    std::string first, second;
    const std::string someone = "a file of someone else's";
    EXPECT_EQ(IDOK, Run(dlg, "Viewer.dbx", [&](HWND hDlg) {
                  first = Show(dlg, hDlg, 0);
                  // Made before the shown file goes, so that the file system cannot give it that
                  // file's identity.
                  ASSERT_TRUE(WriteWholeFile(first + ".theirs", someone));
                  ASSERT_TRUE(::DeleteFileA(first.c_str()));
                  ASSERT_TRUE(::MoveFileA((first + ".theirs").c_str(), first.c_str()));
                  second = Show(dlg, hDlg, 3);
                  EXPECT_EQ(someone, ReadWholeFile(first)) << "the next message took it away";
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_EQ(someone, ReadWholeFile(first)) << "the dialog's end took it away";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(second.c_str()));
    ::DeleteFileA(first.c_str());
}

TEST_F(MailViewDlgTest, AFileTheReaderFailsInKeepsTheMessagesBefore)
{
    PromptScript script;
    script.ExpectMessageBox(IDOK, "could not be read completely");
    CMailViewDlg dlg;
    EXPECT_EQ(IDOK, Run(dlg, "Cut.dbx", [](HWND hDlg) {
                  EXPECT_EQ(2, RowCount(hDlg));
                  EXPECT_EQ("Holiday photos", Cell(hDlg, 1, 1));
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_EQ(0u, script.Remaining());
}

TEST_F(MailViewDlgTest, EscapeAndTheCloseBoxClose)
{
    PromptScript nothingAsked;
    for (bool bEscape : {true, false}) {
        CMailViewDlg dlg;
        EXPECT_EQ(IDOK, Run(dlg, "Viewer.dbx", [&dlg, bEscape](HWND hDlg) {
                      Show(dlg, hDlg, 0);
                      if (bEscape)
                          PressKey(TestControl(hDlg, IDC_MAILVIEW_LIST), VK_ESCAPE);
                      else
                          ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
                  }));
    }
    EXPECT_TRUE(nothingAsked.Asked().empty());
}

TEST_F(MailViewDlgTest, PrintsIntoPagesOfMetafiles)
{
    CMetafileMailViewDlg dlg;
    Run(dlg, "Viewer.dbx", [&dlg](HWND hDlg) {
        Show(dlg, hDlg, 3);
        ClickButton(hDlg, IDC_MAILVIEW_PRINT);
        ClickButton(hDlg, IDOK);
    });
    MetafilePages* pPrint = dlg.LastPrint();
    ASSERT_NE(nullptr, pPrint);
    EXPECT_TRUE(pPrint->m_bStarted && pPrint->m_bEnded);
    EXPECT_EQ(CString("Long report"), pPrint->m_strName);
    // 164 lines of text: more than one Letter page, none lost and none twice.
    ASSERT_GE(pPrint->m_pages.size(), 2u);
    std::vector<std::string> all;
    for (HENHMETAFILE hPage : pPrint->m_pages) {
        std::vector<std::string> texts = MetafileTexts(hPage);
        EXPECT_FALSE(texts.empty());
        all.insert(all.end(), texts.begin(), texts.end());
    }
    std::string joined;
    for (const std::string& text : all)
        joined += text + " ";
    EXPECT_EQ(0u, joined.find("From: sender4@example.org")) << joined.substr(0, 200);
    for (int nLine : {1, 80, 160}) {
        std::string words = "Line " + std::to_string(nLine) + " of message 4.";
        size_t nAt = joined.find(words);
        EXPECT_NE(std::string::npos, nAt) << nLine;
        EXPECT_EQ(nAt, joined.rfind(words)) << nLine;
    }
    EXPECT_NE(std::string::npos, MetafileTexts(pPrint->m_pages.front())[0].find("From:"));
}

TEST_F(MailViewDlgTest, APrintDialogAnsweredWithoutAPersonPrintsNothing)
{
    PromptScript script;
    script.ExpectCancel(promptPrint);
    CMailViewDlg dlg;
    Run(dlg, "Viewer.dbx", [&dlg](HWND hDlg) {
        Show(dlg, hDlg, 0);
        ClickButton(hDlg, IDC_MAILVIEW_PRINT);
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(0u, script.Remaining());
}

TEST_F(MailViewDlgTest, ThePreviewShowsThePages)
{
    CMailViewDlg dlg;
    Run(dlg, "Viewer.dbx", [&dlg](HWND hDlg) {
        Show(dlg, hDlg, 3);
        PostClick(hDlg, IDC_MAILVIEW_PREVIEW);
        HWND hPreview = nullptr;
        DWORD dwThread = ::GetWindowThreadProcessId(hDlg, nullptr);
        EXPECT_TRUE(PollUntil([&] {
            struct Search { HWND hOwner; HWND hFound; } search = {hDlg, nullptr};
            ::EnumThreadWindows(dwThread, [](HWND hWnd, LPARAM lParam) -> BOOL {
                auto* p = reinterpret_cast<Search*>(lParam);
                if (::GetWindow(hWnd, GW_OWNER) == p->hOwner && ::IsWindowVisible(hWnd)) {
                    p->hFound = hWnd;
                    return FALSE;
                }
                return TRUE;
            }, (LPARAM)&search);
            hPreview = search.hFound;
            return hPreview != nullptr;
        }));
        ASSERT_NE(nullptr, hPreview);
        EXPECT_FALSE(::IsWindowEnabled(hDlg));
        // 164 lines: three Letter pages; Next walks them, and stops on the last.
        EXPECT_EQ(CString("Page 1 of 3"), GetControlText(hPreview, CHtmlPreviewWnd::idPageText));
        EXPECT_FALSE(::IsWindowEnabled(TestControl(hPreview, CHtmlPreviewWnd::idPrevious)));
        SaveScreenshot(hPreview, "mail_preview_page1");
        ClickButton(hPreview, CHtmlPreviewWnd::idNext);
        ClickButton(hPreview, CHtmlPreviewWnd::idNext);
        EXPECT_EQ(CString("Page 3 of 3"), GetControlText(hPreview, CHtmlPreviewWnd::idPageText));
        EXPECT_FALSE(::IsWindowEnabled(TestControl(hPreview, CHtmlPreviewWnd::idNext)));
        SaveScreenshot(hPreview, "mail_preview_page3");
        ClickButton(hPreview, IDCANCEL);
        EXPECT_TRUE(WaitUntilGone(hPreview));
        EXPECT_TRUE(::IsWindowEnabled(hDlg));
        ClickButton(hDlg, IDOK);
    });
}

}  // namespace
