// The erase dialog with the stand-in DVD writer: the drives it lists, the Erase button following
// the disc, and an erase of the disc in S:, the test environment's CD-ROM drive.
#include "ui/dialogs/EraseDiscDlg.h"

#include "mfc/ControlFactory.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "platform/StandInDiscWriters.h"
#include "platform/StandInWriteJob.h"
#include "resources/ResourceIds.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const char kDiscRoot[] = "S:\\";

// Only S gets the test disc's folder; every other name gets R:\. The model text follows bCanErase,
// so a line of the list tells which kind of drive it came from.
CStandInDrive Drive(const char* pszName, long nMedia, BOOL bCanErase)
{
    CStandInDrive drive;
    drive.m_strName = pszName;
    drive.m_strVendor = "ZELVO";
    drive.m_strModel = bCanErase ? "DVD-RW Folder" : "DVD-ROM Folder";
    drive.m_strFolder = std::string(pszName) == "S" ? kDiscRoot : "R:\\";
    drive.m_nMediaType = nMedia;
    drive.m_nCapacity = 100 * 1024 * 1024;
    drive.m_bCanErase = bCanErase;
    return drive;
}

// The drives' lines in the list.
std::vector<std::string> Lines(HWND hDlg)
{
    // Reads the combo box itself, so the tests compare what the user would see, in the order
    // shown.
    HWND hCombo = TestControl(hDlg, IDC_ERASE_DRIVES);
    std::vector<std::string> lines;
    for (int i = 0; i < (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0); i++) {
        char text[256] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, i, (LPARAM)text);
        lines.push_back(text);
    }
    return lines;
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the dialog
// would not learn of the new choice.
void ChooseLine(HWND hDlg, int nLine)
{
    ::SendMessageA(TestControl(hDlg, IDC_ERASE_DRIVES), CB_SETCURSEL, nLine, 0);
    SendCommand(hDlg, IDC_ERASE_DRIVES, CBN_SELCHANGE);
}

class EraseDiscDlgTest : public ::testing::Test
{
protected:
    EraseDiscDlgTest() : m_resources("Pentra.dll")
    {
        CStandInDiscWriters::Register();
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        CStandInWriteJob::EmptyFolder(kDiscRoot);
    }
    ~EraseDiscDlgTest() override
    {
        // Released here too, so that a test that ends early does not leave the hold to the next
        // one.
        CStandInDiscWriters::Get().SetHold(FALSE);
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        CStandInWriteJob::EmptyFolder(kDiscRoot);
        CStandInDiscWriters::Get().UseSystemDrives();
    }

    // Opens a new dialog, lets the script act on its window and returns the modal result. The
    // script or the dialog itself has to end the dialog.
    INT_PTR Run(std::function<void(HWND)> script)
    {
        CEraseDiscDlg dlg;
        return DoModalDriven(dlg, script);
    }

    // Lives as long as the fixture, so it covers each dialog a test opens.
    CTestResourceModule m_resources;
};

TEST_F(EraseDiscDlgTest, ListsTheDrivesThatCanEraseAndFollowsTheDisc)
{
    CStandInDiscWriters::Get().SetDrives({Drive("R", CStandInDrive::mediaDVDRW, FALSE),
                                          Drive("S", CStandInDrive::mediaDVDRW, TRUE),
                                          Drive("T", CStandInDrive::mediaNone, TRUE),
                                          Drive("U", CStandInDrive::mediaDVDR, TRUE)});
    EXPECT_EQ(IDCANCEL, Run([](HWND hDlg) {
                  EXPECT_EQ((std::vector<std::string>{"S: ZELVO DVD-RW Folder", "T: ZELVO DVD-RW Folder",
                                                      "U: ZELVO DVD-RW Folder"}),
                            Lines(hDlg));
                  EXPECT_TRUE(IsChecked(hDlg, IDC_ERASE_QUICK));
                  // The usable disc comes last: the button has to come back on and the reason has
                  // to be emptied after two lines that turned it off.
                  const struct
                  {
                      int nLine;
                      bool bEnabled;
                      const char* reason;
                  } cases[] = {{1, false, "No Media Loaded."},
                               {2, false, "The current media is not Re-Writable."},
                               {0, true, ""}};
                  for (const auto& c : cases) {
                      ChooseLine(hDlg, c.nLine);
                      // Compared with FALSE to make a bool of the BOOL, as EXPECT_EQ sets it
                      // against bEnabled.
                      EXPECT_EQ(c.bEnabled, ::IsWindowEnabled(TestControl(hDlg, IDC_ERASE_START)) != FALSE) << c.nLine;
                      EXPECT_EQ(c.reason, std::string(GetControlText(hDlg, IDC_ERASE_REASON))) << c.nLine;
                      if (c.nLine == 1)
                          SaveScreenshot(hDlg, "erase_disc_no_media");
                  }
                  // Ends the modal loop and gives the IDCANCEL that the test expects from Run.
                  ClickButton(hDlg, IDCANCEL);
              }));
}

TEST_F(EraseDiscDlgTest, AnEraseEmptiesTheDiscAndOpensTheTray)
{
    CStandInDiscWriters::Get().SetDrives({Drive("S", CStandInDrive::mediaCDRW, TRUE)});
    // Two files on the disc, so that the checks at the end can see both disappear.
    ASSERT_TRUE(WriteWholeFile(std::string(kDiscRoot) + "backup.zbm", "an old backup"));
    ASSERT_TRUE(WriteWholeFile(std::string(kDiscRoot) + ".windows-label", "ZBM V4.0"));
    // Keeps the erase from finishing while the script looks at the dialog. It has to be set before
    // Run, as the script starts the erase itself.
    CStandInDiscWriters::Get().SetHold(TRUE);
    PromptScript script;
    script.ExpectMessageBox(IDOK, "The disc was erased.");
    EXPECT_EQ(IDOK, Run([](HWND hDlg) {
                  // The kind of erase is chosen before Start, so that it applies to this erase.
                  ClickButton(hDlg, IDC_ERASE_FULL);
                  ClickButton(hDlg, IDC_ERASE_START);
                  // Erasing: every input is off, the indicator is on.
                  for (int nId : {IDC_ERASE_START, IDCANCEL, IDC_ERASE_DRIVES, IDC_ERASE_QUICK, IDC_ERASE_FULL})
                      EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, nId))) << nId;
                  EXPECT_TRUE(::IsWindowVisible(TestControl(hDlg, IDC_ERASE_BUSY)));
                  SaveScreenshot(hDlg, "erase_disc_erasing");
                  // Cancel and the close box wait for the erase.
                  ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
                  // SendMessageA returns only after WM_CLOSE was handled, so a dialog that had
                  // closed would show here.
                  EXPECT_TRUE(::IsWindowVisible(hDlg));
                  // Lets the erase finish. The script clicks nothing more: the dialog has to end
                  // by itself with IDOK after the message box.
                  CStandInDiscWriters::Get().SetHold(FALSE);
              }));
    // Nothing remaining means that the expected message box did appear.
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_FALSE(::GetFileAttributesA("S:\\backup.zbm") != INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(::GetFileAttributesA("S:\\.windows-label") != INVALID_FILE_ATTRIBUTES);
    // S is the only drive set, hence index 0.
    EXPECT_TRUE(CStandInDiscWriters::Get().IsTrayOpen(0));
    // The second radio button asks for a full erase.
    std::vector<CString> calls = CStandInDiscWriters::Get().TakeCalls();
    // Searched for among all the calls, so others before or after it do not matter.
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), CString("DVD 32 call 0")) != calls.end());
}

TEST_F(EraseDiscDlgTest, WhenNothingCanBeErased)
{
    // One way to end up without a usable drive: how to bring it about, the message box it causes
    // and the lines the list still shows.
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        const char* box;   // NULL: none
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no writer control", [] { CControlFactory::Register(CLSID_DVDWriterControl, nullptr); }, nullptr, {}},
        {"no drive that can erase",
         [] { CStandInDiscWriters::Get().SetDrives({Drive("R", CStandInDrive::mediaDVDRW, FALSE)}); }, nullptr, {}},
        {"drives that cannot be initialized",
         [] {
             // The list still shows this drive although it cannot be initialized; only the Start
             // button stays off.
             CStandInDiscWriters::Get().SetDrives({Drive("S", CStandInDrive::mediaNone, TRUE)});
             CStandInWriterFaults faults;
             faults.bFailInitDrives = TRUE;
             CStandInDiscWriters::Get().SetFaults(faults);
         },
         "Drives Cannot be initialized...Contact support!", {"S: ZELVO DVD-RW Folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Before prepare, not after: the first case takes the control's registration away, and
        // registering it later would undo the case.
        CStandInDiscWriters::Register();
        c.prepare();
        PromptScript script;
        // With no box expected the script stays empty, and Remaining is 0 from the start.
        if (c.box != nullptr)
            script.ExpectMessageBox(IDOK, c.box);
        EXPECT_EQ(IDCANCEL, Run([&](HWND hDlg) {
                      EXPECT_EQ(c.lines, Lines(hDlg));
                      EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDC_ERASE_START)));
                      ClickButton(hDlg, IDCANCEL);
                  }));
        EXPECT_EQ(0u, script.Remaining());
        // The faults belong to one case only; left on, they would reach the next one.
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
    }
    // Leaves the control registered whichever case ran last.
    CStandInDiscWriters::Register();
}

TEST_F(EraseDiscDlgTest, AnEraseThatDoesNotStartLeavesTheDialogUsable)
{
    CStandInDiscWriters::Get().SetDrives({Drive("S", CStandInDrive::mediaDVDRW, TRUE)});
    CStandInWriterFaults faults;
    // The drive and its disc are fit for an erase, so Start is enabled and the failure comes only
    // from the erase call.
    faults.bFailEraseDisc = TRUE;
    CStandInDiscWriters::Get().SetFaults(faults);
    PromptScript script;
    script.ExpectMessageBox(IDOK, "The disc could not be erased");
    EXPECT_EQ(IDCANCEL, Run([](HWND hDlg) {
                  ClickButton(hDlg, IDC_ERASE_START);
                  // The same five controls that are off during an erase have to be on again after
                  // the failure.
                  for (int nId : {IDC_ERASE_START, IDCANCEL, IDC_ERASE_DRIVES, IDC_ERASE_QUICK, IDC_ERASE_FULL})
                      EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, nId))) << nId;
                  EXPECT_FALSE(::IsWindowVisible(TestControl(hDlg, IDC_ERASE_BUSY)));
                  // Cancel has to work again; IDCANCEL from Run shows that the failed erase did
                  // not end the dialog.
                  ClickButton(hDlg, IDCANCEL);
              }));
    EXPECT_EQ(0u, script.Remaining());
}

}  // namespace
