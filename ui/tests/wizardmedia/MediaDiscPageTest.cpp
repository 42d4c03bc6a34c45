// The CD/DVD page with the stand-in DVD writer: the drives it lists and the medium each holds, the
// size preset for a new job, a drive only the machine knows (S:, the environment's CD-ROM drive)
// forcing the file copy, the drive chosen in the list, the size text on leaving, the drives the
// writer cannot prepare, and the two notices, each shown once and never in an unattended run.
#include "ui/tests/wizardmedia/MediaPagesFixture.h"

#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "platform/StandInDiscWriters.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_MediaDisc.h"

#include <string>

namespace {

const char kNotDriven[] = "S: CD/DVD drive (the backup files are copied to it)";

class MediaDiscPageTest : public MediaPagesTest
{
protected:
    // The host, with the disc kind chosen.
    HWND ShowDiscPage()
    {
        CreateHost();
        if (HasFatalFailure())
            return nullptr;
        ChooseKind(IDC_MTYPE_DISC);
        return KindPage(IDD_PAGE_MEDIA_DISC);
    }
    static BOOL IsEnabled(HWND hPage, int nID) { return ::IsWindowEnabled(TestControl(hPage, nID)); }
    static void TypeSize(HWND hPage, LPCSTR pszText)
    {
        SetControlText(hPage, IDC_MDISC_SIZE, pszText);
        SendCommand(hPage, IDC_MDISC_SIZE, CBN_EDITCHANGE);
    }
};

TEST_F(MediaDiscPageTest, ListsTheWritersDrivesAndPresetsANewJobsSizeForADvd)
{
    SetWriterDrives({Drive("T", CStandInDrive::mediaDVDPlusRW, TRUE), Drive("U", CStandInDrive::mediaDVDRW, FALSE),
                     Drive("V", CStandInDrive::mediaCDRW, TRUE)});
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    // Only the drives that can erase; S: is left out as the writer has as many drives.
    EXPECT_EQ((std::vector<std::string>{"T: ZELVO DVD-RW Folder", "V: ZELVO DVD-RW Folder"}),
              ComboLines(hPage, IDC_MDISC_DRIVES));
    EXPECT_EQ(CString("4.0 GB"), GetControlText(hPage, IDC_MDISC_SIZE));
    EXPECT_FALSE(IsChecked(hPage, IDC_MDISC_FILE_COPY));
    EXPECT_TRUE(IsEnabled(hPage, IDC_MDISC_ERASE));
    EXPECT_FALSE(IsEnabled(hPage, IDC_MDISC_SIZE));
    SaveScreenshot(m_pHost->m_hWnd, "media_disc_drives");

    // A drive chosen in the list goes to the job at once.
    ChooseLine(hPage, IDC_MDISC_DRIVES, 1);
    EXPECT_EQ(2, Job().m_nDiscDrive);
    EXPECT_EQ(CString("V:\\"), Job().m_strFolder2);
    EXPECT_EQ(1, Job().GetDiscListIndex());

    // The preset comes once: a size typed afterwards stays.
    ClickButton(hPage, IDC_MDISC_SPLIT);
    EXPECT_TRUE(IsEnabled(hPage, IDC_MDISC_SIZE));
    TypeSize(hPage, "650 MB");
    ASSERT_TRUE(m_pHost->ClickNext());
    ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, m_pHost->Current());
    EXPECT_EQ(681574400ull, Job().m_nVolumeSize);
    EXPECT_EQ(CString("650 MB"), Job().GetDiscSizeText());
    EXPECT_TRUE(Job().m_bCustomSplit);
    EXPECT_EQ(CString("V:\\"), Job().GetDestinationFolder());
    ASSERT_TRUE(m_pHost->ClickBack());
    EXPECT_EQ(CString("650 MB"), GetControlText(hPage, IDC_MDISC_SIZE));
    EXPECT_EQ(1, (int)::SendMessageA(TestControl(hPage, IDC_MDISC_DRIVES), CB_GETCURSEL, 0, 0));
}

TEST_F(MediaDiscPageTest, ASavedJobKeepsItsSizeWhateverTheMedium)
{
    Job().SetNewJob(FALSE);
    Job().SetDiscSizeText("700 MB");
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    EXPECT_EQ(CString("700 MB"), GetControlText(hPage, IDC_MDISC_SIZE));
}

TEST_F(MediaDiscPageTest, ASizeWithoutAUnitKeepsTheWizardHereEvenWhenNotSplitting)
{
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    ASSERT_FALSE(IsChecked(hPage, IDC_MDISC_SPLIT));
    for (const char* pszText : {"650", "abc"}) {
        TypeSize(hPage, pszText);
        PromptScript script;
        script.ExpectMessageBox(IDOK, "split size");
        ASSERT_TRUE(m_pHost->ClickNext());
        EXPECT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_pHost->Current()) << pszText;
        EXPECT_EQ(0u, script.Remaining()) << pszText;
    }
}

TEST_F(MediaDiscPageTest, ADriveOnlyTheMachineKnowsGetsTheFilesCopied)
{
    SetWriterDrives({});
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    EXPECT_EQ(std::vector<std::string>{kNotDriven}, ComboLines(hPage, IDC_MDISC_DRIVES));
    EXPECT_TRUE(IsChecked(hPage, IDC_MDISC_FILE_COPY));
    EXPECT_FALSE(IsEnabled(hPage, IDC_MDISC_ERASE));
    // Unticking is refused with the reason.
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, "can only be copied");
        ClickButton(hPage, IDC_MDISC_FILE_COPY);
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(IsChecked(hPage, IDC_MDISC_FILE_COPY));
    SaveScreenshot(m_pHost->m_hWnd, "media_disc_copy_only");
    ASSERT_TRUE(m_pHost->ClickNext());
    EXPECT_EQ(-1, Job().m_nDiscDrive);
    EXPECT_EQ(CString("S:\\"), Job().m_strFolder2);
    EXPECT_TRUE(Job().GetDiscFileCopy());
}

TEST_F(MediaDiscPageTest, DrivesTheWriterCannotPrepareLeaveTheMachinesDrives)
{
    CStandInWriterFaults faults;
    faults.bFailInitDrives = TRUE;
    CStandInDiscWriters::Get().SetFaults(faults);
    PromptScript script;
    script.ExpectMessageBox(IDOK, "Drives Cannot be initialized...Contact support!");
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(std::vector<std::string>{kNotDriven}, ComboLines(hPage, IDC_MDISC_DRIVES));
}

TEST_F(MediaDiscPageTest, TheEraseNoticeComesUntilItsBoxIsTicked)
{
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    // OK with the box unticked: the notice stays on.
    {
        PromptScript script;
        script.ExpectDialog("Notice", IDOK);
        ClickButton(hPage, IDC_MDISC_ERASE);
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_EQ(1, GetGlobals().m_settings.m_nEraseCD);
    }
    ClickButton(hPage, IDC_MDISC_ERASE);
    // The person ticks the box in the real notice.
    CString strText;
    CModalDriver driver([&](HWND hNotice) {
        strText = GetControlText(hNotice, IDC_NOTICE_TEXT);
        SaveScreenshot(hNotice, "media_disc_erase_notice");
        ClickButton(hNotice, IDC_NOTICE_DONT_SHOW);
        ClickButton(hNotice, IDOK);
    });
    ClickButton(hPage, IDC_MDISC_ERASE);
    EXPECT_TRUE(driver.Finish());
    EXPECT_NE(-1, strText.Find("will be erased"));
    EXPECT_EQ(0, GetGlobals().m_settings.m_nEraseCD);
    // No question any more: the script expects none.
    PromptScript script;
    ClickButton(hPage, IDC_MDISC_ERASE);
    ClickButton(hPage, IDC_MDISC_ERASE);
    EXPECT_TRUE(IsChecked(hPage, IDC_MDISC_ERASE));
    ASSERT_TRUE(m_pHost->ClickNext());
    EXPECT_TRUE(Job().GetEraseDisc());
}

TEST_F(MediaDiscPageTest, AnUnattendedRunShowsNoNotice)
{
    GetRunOptions().bUnattended = TRUE;
    HWND hPage = ShowDiscPage();
    ASSERT_NE(nullptr, hPage);
    PromptScript script;
    ClickButton(hPage, IDC_MDISC_ERASE);
    EXPECT_TRUE(script.Asked().empty());
    EXPECT_EQ(1, GetGlobals().m_settings.m_nEraseCD);
}

// The page itself, with more CD drives on the machine than the writer drives: a drive chosen in the
// list that only the machine knows gets the files copied at once (the list is a drop-down list:
// it reports a choice as a change of selection, never as an edit).
TEST_F(MediaDiscPageTest, AChosenDriveTheWriterCannotDriveTicksTheFileCopy)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Disc page", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
    CPage_MediaDisc* pPage = new CPage_MediaDisc;
    pPage->m_cdDrives.RemoveAll();
    pPage->m_cdDrives.Add("S:\\");
    pPage->m_cdDrives.Add("W:\\");
    ASSERT_TRUE(pPage->Create(IDD_PAGE_MEDIA_DISC, &parent));
    HWND hPage = pPage->m_hWnd;
    EXPECT_EQ((std::vector<std::string>{"T: ZELVO DVD-RW Folder", kNotDriven, "W: CD/DVD drive (the backup files are copied to it)"}),
              ComboLines(hPage, IDC_MDISC_DRIVES));
    EXPECT_FALSE(IsChecked(hPage, IDC_MDISC_FILE_COPY));
    const struct
    {
        int nLine;
        int nWriterIndex;
        const char* root;
    } choices[] = {{2, -1, "W:\\"}, {0, 0, "T:\\"}, {1, -1, "S:\\"}};
    for (const auto& c : choices) {
        ChooseLine(hPage, IDC_MDISC_DRIVES, c.nLine);
        EXPECT_EQ(c.nWriterIndex, Job().m_nDiscDrive) << c.nLine;
        EXPECT_EQ(CString(c.root), Job().m_strFolder2) << c.nLine;
        EXPECT_EQ(c.nLine, Job().GetDiscListIndex());
        // Once forced on, the copy stays on (the person unticks it for a writer's drive).
        if (c.nWriterIndex == -1) {
            EXPECT_TRUE(IsChecked(hPage, IDC_MDISC_FILE_COPY)) << c.nLine;
            EXPECT_TRUE(Job().GetDiscFileCopy()) << c.nLine;
            EXPECT_FALSE(IsEnabled(hPage, IDC_MDISC_ERASE)) << c.nLine;
        }
    }
    pPage->DestroyWindow();
    delete pPage;
    parent.DestroyWindow();
}

// Without any drive, the page itself: the notice once per creation while NoCDCheck is on.
TEST_F(MediaDiscPageTest, NoDriveAtAllGivesTheNoticeOnce)
{
    SetWriterDrives({});
    const struct
    {
        BOOL bUnattended;
        int nNoCDCheck;
        size_t nQuestions;
    } cases[] = {{FALSE, 1, 1}, {FALSE, 0, 0}, {TRUE, 1, 0}};
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Disc page", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
    for (const auto& c : cases) {
        GetRunOptions().bUnattended = c.bUnattended;
        GetGlobals().m_settings.m_nNoCDCheck = c.nNoCDCheck;
        PromptScript script;
        // OK with the box unticked: before, the notice came back at once, for ever.
        if (c.nQuestions > 0)
            script.ExpectDialog("Notice", IDOK);
        CPage_MediaDisc* pPage = new CPage_MediaDisc;
        pPage->m_cdDrives.RemoveAll();
        ASSERT_TRUE(pPage->Create(IDD_PAGE_MEDIA_DISC, &parent));
        EXPECT_EQ(c.nQuestions, script.Asked().size()) << c.bUnattended << c.nNoCDCheck;
        EXPECT_EQ(c.nNoCDCheck, GetGlobals().m_settings.m_nNoCDCheck);
        EXPECT_EQ(0, (int)::SendMessageA(TestControl(pPage->m_hWnd, IDC_MDISC_DRIVES), CB_GETCOUNT, 0, 0));
        pPage->DestroyWindow();
        delete pPage;
    }
    parent.DestroyWindow();
}

}  // namespace
