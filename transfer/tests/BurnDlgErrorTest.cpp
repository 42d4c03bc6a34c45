// The burn dialog when things go wrong: its messages and texts, Write again, the start that cannot
// be made, and unattended jobs, which end at once with IDCANCEL and say why in the run log.
#include "transfer/tests/BurnDlgTestSupport.h"

#include "mfc/ControlFactory.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "transfer/DiscErrorTexts.h"

#include <gtest/gtest.h>

namespace {

CStandInWriterFaults WriteError(long nCode, long nSense)
{
    CStandInWriterFaults faults;
    faults.nWriteErrors = 1;
    faults.nWriteErrorCode = nCode;
    faults.nWriteErrorSense = nSense;
    return faults;
}

// Calls the text functions directly, without a dialog. 999 and 1056 lie just outside the device
// codes and give an empty text; for the CD control 1054 is already empty. CD error 3 picks its
// text by the sense number, and sense 1051 adds the extended data on a second line.
TEST(DiscErrorTexts, TheTextsOfEachError)
{
    const struct
    {
        CString text;
        const char* expected;
    } cases[] = {
        {CDiscErrorTexts::DeviceError(1000), "No additional error data was reported"},
        {CDiscErrorTexts::DeviceError(1033), "A disc is not present"},
        {CDiscErrorTexts::DeviceError(1055), "A format is in progress causing operation failure"},
        {CDiscErrorTexts::DeviceError(999), ""},
        {CDiscErrorTexts::DeviceError(1056), ""},
        {CDiscErrorTexts::CdWriteError(0, 0, ""), "The read buffer could not be initialized...check your memory/disc resources."},
        {CDiscErrorTexts::CdWriteError(1, 0, ""), "The write buffer could not be initialized...check your memory/disc resources."},
        {CDiscErrorTexts::CdWriteError(2, 0, ""), "A file error was encountered while writing the disc."},
        {CDiscErrorTexts::CdWriteError(3, 1008, ""), "A buffer under-run has occurred"},
        {CDiscErrorTexts::CdWriteError(3, 1051, "Key 5"), "An unknown device error has occurred\nExtended Error Data - Key 5"},
        {CDiscErrorTexts::CdWriteError(3, 1053, ""), "A seek command was interrupted by another command"},
        {CDiscErrorTexts::CdWriteError(3, 1054, ""), ""},
        {CDiscErrorTexts::CdWriteError(4, 0, ""), "Tracks have been added the disc image...Please add tracks and try again."},
        {CDiscErrorTexts::CdWriteError(5, 0, ""), "Tracks have been added the disc image with an invalid format...Please try again."},
        {CDiscErrorTexts::CdWriteError(6, 0, ""), "Unknown writing error."},
        {CDiscErrorTexts::DvdFileError(0, "a.zbm"), "Error opening file: a.zbm"},
        {CDiscErrorTexts::DvdFileError(1, "a.zbm"), "Error Closing File: a.zbm"},
        {CDiscErrorTexts::DvdFileError(2, "a.zbm"), "Error reading file: a.zbm"},
        {CDiscErrorTexts::DvdFileError(4, "a.zbm"), "Unknown file error!:"},
        {CDiscErrorTexts::DvdFileError(3, "a.zbm"), "Unknown file error!:"},
        {CDiscErrorTexts::CdFileError(0, "a.zbm"), "Error opening file: a.zbm"},
        {CDiscErrorTexts::CdFileError(1, "a.zbm"), "Error reading file: a.zbm"},
        {CDiscErrorTexts::CdFileError(2, "a.zbm"), "Error writing file: a.zbm"},
        {CDiscErrorTexts::CdFileError(4, "a.zbm"), "Error buffering file: a.zbm"},
        {CDiscErrorTexts::CdFileError(3, "a.zbm"), "Unknown file error!:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, std::string(c.text));
}

// A failed write waits with Cancel relabelled, and Write again when it may help.
void ExpectFailedState(HWND hDlg, bool bWriteAgain)
{
    // The failure may come after the callback has got hold of the window, so the label is polled
    // for. The checks below look at the buttons just once and rely on the failed state having been
    // reached here.
    EXPECT_TRUE(PollUntil([&] { return GetControlText(hDlg, IDC_BURN_CANCEL) == "Close"; }));
    EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDC_BURN_CANCEL)));
    EXPECT_EQ(bWriteAgain, ::IsWindowEnabled(TestControl(hDlg, IDC_BURN_WRITE_AGAIN)) != FALSE);
}

// The planned fault covers one write. The first attempt fails with code 3 and sense 1008; the
// second goes through without the faults being cleared, so the dialog ends with IDOK and the disc
// holds the source's bytes.
TEST_F(BurnDlgTest, ADvdDeviceErrorThenWriteAgain)
{
    CStandInDiscWriters::Get().SetFaults(WriteError(3, 1008));
    PromptScript script;
    script.ExpectMessageBox(IDOK, "Writing Error: (3)  Write failed\nA buffer under-run has occurred\nError Sense Data: "
                                  "Sense 1008\n\nInsert a writable disc");
    CBurnDlg dlg;
    Prepare(dlg, TRUE);
    ASSERT_EQ(IDOK, Run(dlg, [](HWND hDlg) {
                  ExpectFailedState(hDlg, true);
                  SaveScreenshot(hDlg, "burn_write_error");
                  ClickButton(hDlg, IDC_BURN_WRITE_AGAIN);
              }));
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(OnDisc("backup.zbm") == Source("backup.zbm"));
    // Write again took the disc out and back in first.
    EXPECT_EQ((std::vector<std::string>{"DVD 28 call 0", "DVD 28 call 1", "DVD 28 call 0"}), Calls("DVD 28"));
}

// Four failures of the CD control are compared by box, status line and Write again. Code 2 is the
// odd one out: it shows no box and leaves Write again disabled, whereas code 3 and a file error
// show a box and enable it.
TEST_F(BurnDlgTest, CdErrorsSayWhatWentWrong)
{
    struct Case
    {
        const char* what;
        CStandInWriterFaults faults;
        const char* box;     // NULL: none
        const char* status;
        bool bWriteAgain;
    };
    CStandInWriterFaults fileError;
    fileError.nFileErrors = 1;
    // File error codes differ between the controls: 1 is a read error for the CD control but a
    // closing error for the DVD control, where reading is 2.
    fileError.nFileErrorCode = 1;
    CStandInWriterFaults extended = WriteError(3, 1051);
    extended.strExtendedError = "Key 5, ASC 24";
    const Case cases[] = {
        {"error 2", WriteError(2, 0), nullptr, "A Write Error occurred..", false},
        {"a device error", WriteError(3, 1002), "The drive is not ready", "A Write Error occurred..", true},
        {"extended data", extended, "Extended Error Data - Key 5, ASC 24", "A Write Error occurred..", true},
        {"a file error", fileError, "Error reading file: ", "Error reading file: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDrive(CStandInDrive::mediaCDRW);
        CStandInDiscWriters::Get().SetFaults(c.faults);
        PromptScript script;
        // Without an expected box the script stays empty, and Remaining is 0 from the start.
        if (c.box != nullptr)
            script.ExpectMessageBox(IDOK, c.box);
        CBurnDlg dlg;
        Prepare(dlg, FALSE);
        EXPECT_EQ(IDCANCEL, Run(dlg, [&](HWND hDlg) {
                      ExpectFailedState(hDlg, c.bWriteAgain);
                      EXPECT_EQ(0, GetControlText(hDlg, IDC_BURN_STATUS).Find(c.status));
                      ClickButton(hDlg, IDC_BURN_CANCEL);
                  }));
        EXPECT_EQ(0u, script.Remaining());
    }
}

// These starts fail before the user has anything to decide, so DoModal runs without a driver and
// has to return IDCANCEL by itself. A missing source file and an empty entry list end it without a
// box.
TEST_F(BurnDlgTest, WhatEndsTheStart)
{
    struct Case
    {
        const char* what;
        BOOL bDvd;
        std::function<void(CBurnDlg&)> prepare;
        const char* box;   // NULL: none
    };
    const Case cases[] = {
        {"a missing backup file", TRUE, [](CBurnDlg& dlg) { dlg.m_strSourceFile += ".gone"; }, nullptr},
        {"a CD drive name no drive has", FALSE, [](CBurnDlg& dlg) { dlg.m_strDriveName = "s"; },
         "Failed to set Current Drive ID, Contact Support"},
        {"no DVD control", TRUE,
         [](CBurnDlg&) { CControlFactory::Register(CLSID_DVDWriterControl, nullptr); },
         "Failed to create CD Manager DVDWriter Object"},
        {"no CD control", FALSE,
         [](CBurnDlg&) { CControlFactory::Register(CLSID_CDWriterControl, nullptr); },
         "Failed to create CD Manager CDWriterXP Object"},
        {"drives that cannot be initialized", TRUE,
         [](CBurnDlg&) {
             CStandInWriterFaults faults;
             faults.bFailInitDrives = TRUE;
             CStandInDiscWriters::Get().SetFaults(faults);
         },
         "Drives Cannot be initialized...Contact support!"},
        {"an empty entry list", TRUE,
         [](CBurnDlg& dlg) {
             // Static because the dialog is given a pointer to the list and DoModal runs after
             // this lambda has returned; a local vector would be gone by then.
             static std::vector<CBurnEntry> s_empty;
             dlg.m_bEntryList = TRUE;
             dlg.m_pEntryList = &s_empty;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStandInDiscWriters::Register();
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        PromptScript script;
        if (c.box != nullptr)
            script.ExpectMessageBox(IDOK, c.box);
        CBurnDlg dlg;
        Prepare(dlg, c.bDvd);
        // Has to follow Prepare, which would otherwise overwrite the source file or drive name the
        // case sets.
        c.prepare(dlg);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_TRUE(Calls("DVD 31").empty() && Calls("CD 34").empty());
    }
    CStandInDiscWriters::Register();
}

// Unlike the counted write errors, bFailStartWriting stays in force across both dialogs until it
// is cleared. The DVD half closes the failed dialog; the CD half lifts the fault and tries again.
TEST_F(BurnDlgTest, AWriteThatDoesNotStartWaitsForCloseOrWriteAgain)
{
    CStandInWriterFaults faults;
    faults.bFailStartWriting = TRUE;
    CStandInDiscWriters::Get().SetFaults(faults);
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, "Writing could not be started");
        CBurnDlg dlg;
        Prepare(dlg, TRUE);
        // Close ends it at once: there is no write to abort.
        EXPECT_EQ(IDCANCEL, Run(dlg, [](HWND hDlg) {
                      ExpectFailedState(hDlg, true);
                      ClickButton(hDlg, IDC_BURN_CANCEL);
                  }));
    }
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, "Writing could not be started");
        CBurnDlg dlg;
        Prepare(dlg, FALSE);
        EXPECT_EQ(IDOK, Run(dlg, [](HWND hDlg) {
                      ExpectFailedState(hDlg, true);
                      // Lifted before the click, because the retry would otherwise run into the
                      // same fault.
                      CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
                      ClickButton(hDlg, IDC_BURN_WRITE_AGAIN);
                  }));
    }
    // The DVD half wrote nothing, so this file has to come from the retry in the CD half.
    EXPECT_TRUE(OnDisc("backup.zbm") == Source("backup.zbm"));
}

// The refusal comes while the files are being added, a step before the write. The dialog still
// waits with Write again enabled, but DISPID 31, the DVD control's write, must not be in the log.
TEST_F(BurnDlgTest, AFileTheControlRefusesStopsBeforeWriting)
{
    CStandInWriterFaults faults;
    faults.bFailAddFile = TRUE;
    CStandInDiscWriters::Get().SetFaults(faults);
    PromptScript script;
    script.ExpectMessageBox(IDOK, "could not be added to the disc");
    CBurnDlg dlg;
    Prepare(dlg, TRUE);
    EXPECT_EQ(IDCANCEL, Run(dlg, [](HWND hDlg) {
                  ExpectFailedState(hDlg, true);
                  ClickButton(hDlg, IDC_BURN_CANCEL);
              }));
    EXPECT_TRUE(Calls("DVD 31").empty());
}

// The fixture creates backup.001 but not backup.003, so the check has to go beyond the first
// volume. It also has to come before the erase, or the old contents would be lost for a backup
// that cannot be written.
TEST_F(BurnDlgTest, AMissingFileIsFoundBeforeTheDiscIsErased)
{
    ASSERT_TRUE(WriteWholeFile(std::string(kDiscRoot) + "keep.zbm", "still here"));
    CStringArray volumes, names;
    volumes.Add(m_folder.PathOf("backup.001").c_str());
    volumes.Add(m_folder.PathOf("backup.003").c_str());
    names.Add("Nightly.001");
    names.Add("Nightly.003");
    PromptScript script;
    script.ExpectMessageBox(IDOK, "cannot be found");
    CBurnDlg dlg;
    Prepare(dlg, TRUE);
    dlg.m_bVolumeSet = TRUE;
    dlg.m_pSourceList = &volumes;
    dlg.m_pDiscNameList = &names;
    dlg.m_bEraseBeforeWriting = TRUE;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("still here", OnDisc("keep.zbm"));
    EXPECT_TRUE(Calls("DVD 32").empty());
}

// Run gets no callback, so nothing presses a button and the dialog has to close itself. The reason
// is logged on one line, with the box's line breaks turned into spaces, as the DVD device error
// shows. CD error 2, which brings up no box for a person, is logged with its text too.
TEST_F(BurnDlgTest, UnattendedAFailureEndsTheDialogAndIsLogged)
{
    CStandInWriterFaults fileError;
    fileError.nFileErrors = 1;
    fileError.nFileErrorCode = 2;
    CStandInWriterFaults noStart;
    noStart.bFailStartWriting = TRUE;
    const struct
    {
        const char* what;
        BOOL bDvd;
        CStandInWriterFaults faults;
        const char* logged;
    } cases[] = {
        {"a DVD device error", TRUE, WriteError(3, 1021), "Writing the disc failed: Writing Error: (3)  Write failed Error trying to write past the end of the media Error Sense Data: Sense 1021"},
        {"CD error 2", FALSE, WriteError(2, 0), "Writing the disc failed: A file error was encountered while writing the disc."},
        {"a DVD file error", TRUE, fileError, "Writing the disc failed: Error reading file: "},
        {"a write that does not start", FALSE, noStart, "Writing the disc failed: Writing could not be started."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseDrive(CStandInDrive::mediaDVDRW);
        CStandInDiscWriters::Get().SetFaults(c.faults);
        RunLogCapture log;
        UnattendedPrompts prompts;
        CBurnDlg dlg;
        Prepare(dlg, c.bDvd);
        dlg.m_bUnattended = TRUE;
        EXPECT_EQ(IDCANCEL, Run(dlg));
        EXPECT_TRUE(log.Holds(c.logged)) << log.Text();
    }
}

}  // namespace
