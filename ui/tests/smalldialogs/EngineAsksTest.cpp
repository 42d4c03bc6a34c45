// The engine's questions asked in the program's own windows (CEngineDialogWindows installed): the
// engine's real operations ask, a person answers in the window, and the answer reaches the engine.
// Unattended, every question gets its safe answer without a window.
#include "engine/BackupItem.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/TrailerCheck.h"
#include "engine/TrailerRecord.h"
#include "engine/VolumeChangeHandler.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "mfc/FileStatus.h"
#include "mfc/WinThread.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/Dlg176.h"
#include "ui/dialogs/Dlg_NoticeCheck.h"
#include "ui/dialogs/EngineDialogWindows.h"
#include "ui/dialogs/FileExistsDlg.h"
#include "ui/dialogs/InsertMediaDlg.h"
#include "ui/dialogs/RestoreOptionsDlg.h"
#include "ui/dialogs/VerifyAskDlg.h"
#include "ui/tests/smalldialogs/DialogWatch.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <dbt.h>
#include <shlobj.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

std::string DialogText(HWND hDlg, int nID)
{
    return std::string(GetControlText(hDlg, nID));
}

// The windows, each watched on the thread that asks (a worker as well as the test's own), so that
// the test can act in it as a person would.
class CWatchedWindows : public CEngineDialogWindows
{
public:
    // A manual-reset event, so a signal given before the test starts waiting is not lost; it stays
    // set until WaitForInsertMedium resets it.
    CWatchedWindows() : m_hWatching(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~CWatchedWindows() override { ::CloseHandle(m_hWatching); }

    int ShowInsertMedium(LPCSTR pszText, LPCSTR pszDrivePath) override
    {
        // Created here because this runs on the thread that asks, and a watch hooks the thread
        // that creates it.
        DialogWatch watch;
        // Published before the event is set: whoever wakes on the event finds the pointer filled
        // in.
        m_pWatch = &watch;
        ::SetEvent(m_hWatching);
        int nResult = CEngineDialogWindows::ShowInsertMedium(pszText, pszDrivePath);
        // The watch dies with this call, so the pointer is valid only while the dialog runs.
        // WaitForInsertMedium is therefore to be called once for each dialog, before anything has
        // closed it.
        m_pWatch = nullptr;
        return nResult;
    }

    // The dialog the asking thread shows, once it shows; NULL when none came (the test fails).
    HWND WaitForInsertMedium()
    {
        if (!PumpUntilSignaled(m_hWatching)) {
            ADD_FAILURE() << "the insert-medium dialog was never asked for";
            return nullptr;
        }
        ::ResetEvent(m_hWatching);
        // The event was reset just before, so the next call waits for the next dialog instead of
        // passing on this one's signal.
        return m_pWatch.load()->WaitForDialog(0);
    }

private:
    HANDLE m_hWatching;
    // Written by the asking thread and read by the test's thread, hence atomic.
    std::atomic<DialogWatch*> m_pWatch{nullptr};
};

// The folder of the test on the desktop: a top-level folder of the folder tree.
class DesktopFolder
{
public:
    DesktopFolder()
    {
        char szDesktop[MAX_PATH] = "";
        ::SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, szDesktop);
        char szName[64];
        // The process id keeps the folders of test programs running at the same time apart.
        snprintf(szName, sizeof(szName), "ZelvoAsk%lu", (unsigned long)::GetCurrentProcessId());
        m_strName = szName;
        m_strPath = std::string(szDesktop) + "\\" + szName;
        ::CreateDirectoryA(m_strPath.c_str(), nullptr);
    }
    // The folder holds files only.
    ~DesktopFolder()
    {
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA((m_strPath + "\\*").c_str(), &data);
        if (hFind != INVALID_HANDLE_VALUE) {
            do {
                // The entries "." and ".." carry the directory attribute too, so this test also
                // skips them. The files must go first, since RemoveDirectory takes only an empty
                // folder.
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    ::DeleteFileA((m_strPath + "\\" + data.cFileName).c_str());
            } while (::FindNextFileA(hFind, &data));
            ::FindClose(hFind);
        }
        ::RemoveDirectoryA(m_strPath.c_str());
    }

    std::string m_strName;
    std::string m_strPath;
};

// Selects the top-level item of the folder tree with that text.
void SelectTopFolder(HWND hDlg, int nTreeId, const std::string& name)
{
    HWND hTree = TestControl(hDlg, nTreeId);
    HTREEITEM hItem = FindTreeItem(hTree, nullptr, name.c_str());
    // In a helper a fatal assertion leaves only the helper: the calling script goes on with
    // nothing newly selected.
    ASSERT_NE(nullptr, hItem) << name << " is not in the tree";
    ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem);
}

class EngineAsksTest : public ::testing::Test
{
protected:
    EngineAsksTest()
    {
        // Members are built before this body runs, so the windows exist when the engine is given
        // their address. The job is reset at both ends because it is global and would carry one
        // test's state into the next.
        SetEngineDialogs(&m_windows);
        GetCurrentJob().ResetToDefaults();
    }
    ~EngineAsksTest() override
    {
        // Withdrawn while m_windows still exists; members are destroyed only after this body.
        SetEngineDialogs(nullptr);
        GetCurrentJob().ClearRestoreState();
        GetCurrentJob().ResetToDefaults();
    }

    // Declared first and so destroyed last, after the windows.
    CTestResourceModule m_pentra{"Pentra.dll"};
    CWatchedWindows m_windows;
    TempFolder m_folder;
};

TEST_F(EngineAsksTest, ThePasswordOfAProtectedBackupIsTypedInItsWindow)
{
    BYTE record[trailerSize];
    ASSERT_TRUE(BuildTrailerRecord(0, "Secret Key", record));
    // The backup is 500 filler bytes followed by the trailer record. The record is added with its
    // explicit length, so a zero byte inside it does not cut it short.
    ASSERT_TRUE(m_folder.WriteBytes("Nightly.zbm", std::string(500, 'z') + std::string((const char*)record, trailerSize)));
    std::string path = m_folder.PathOf("Nightly.zbm");

    // A wrong password, the real message box, then the right one in another case.
    {
        DialogWatch watch;
        // Started before the trailer is read, because that call blocks this thread until the
        // questions are answered. The dialogs are numbered in order: 0 the first password window,
        // 1 the message box, 2 the second password window.
        std::thread person([&watch] {
            HWND hPassword = watch.WaitForDialog(0);
            if (hPassword == nullptr)
                return;
            EXPECT_NE(std::string::npos, DialogText(hPassword, IDC_PASSWORD_TEXT).find("Nightly.zbm"));
            SetControlText(hPassword, IDC_PASSWORD_EDIT, "wrong");
            Shoot(hPassword, "engine_155_password");
            ClickButton(hPassword, IDOK);
            HWND hBox = watch.WaitForDialog(1);
            if (hBox == nullptr)
                return;
            EXPECT_TRUE(ShowsAsDrawn(hBox));
            ClickButton(hBox, IDOK);
            HWND hAgain = watch.WaitForDialog(2);
            if (hAgain == nullptr)
                return;
            SetControlText(hAgain, IDC_PASSWORD_EDIT, "SECRET key");
            ClickButton(hAgain, IDOK);
        });
        EXPECT_TRUE(ReadBackupTrailer(path.c_str()));
        // The thread uses the watch by reference, so it must have ended before the block destroys
        // the watch.
        person.join();
    }
    // The stored key has the spelling of the record, "Secret Key", and not the "SECRET key" that
    // was typed.
    EXPECT_STREQ("Secret Key", GetCurrentJob().m_strRestoreKey);

    // Cancel gives no password, and the backup is not opened.
    INT_PTR nOpened = RunDialog([&] { return (INT_PTR)ReadBackupTrailer(path.c_str()); },
                                [](HWND hDlg) { ClickButton(hDlg, IDCANCEL); });
    EXPECT_EQ(FALSE, nOpened);
    // The key accepted in the first part is gone as well: a cancelled question leaves no earlier
    // password behind.
    EXPECT_TRUE(GetCurrentJob().m_strRestoreKey.IsEmpty());
}

// A volume missing on a removable drive: the disk prompt, whose OK looks again where the volume
// was expected and whose Browse picks the folder that holds it in the folder tree.
TEST_F(EngineAsksTest, AMissingVolumeOnARemovableDiskIsAskedForAndFoundWhereChosen)
{
    DesktopFolder moved;
    ASSERT_TRUE(WriteWholeFile(moved.m_strPath + "\\Nightly.003", "volume 3"));
    CBackupManger manager;
    // Both input and result: it names where the volume is expected, and FindVolumeFile rewrites it
    // to where the volume was found.
    CString strPath = "R:\\ZelvoGone\\Nightly.003";
    DialogWatch watch;
    std::thread person([&watch, &moved] {
        HWND hPrompt = watch.WaitForDialog(0);
        if (hPrompt == nullptr)
            return;
        EXPECT_NE(std::string::npos, DialogText(hPrompt, IDC_DISK_PROMPT_TEXT).find("Nightly.003"));
        Shoot(hPrompt, "engine_333_disk_prompt");
        // The disk is "back": the volume is still not there, so the prompt comes again.
        ClickButton(hPrompt, IDOK);
        HWND hAgain = watch.WaitForDialog(1);
        if (hAgain == nullptr)
            return;
        // Posted, because the tree dialog opens while the prompt is still up, and this thread has
        // to go on and operate the tree rather than be held by the click.
        PostClick(hAgain, IDC_DISK_PROMPT_BROWSE);
        HWND hTree = watch.WaitForDialog(2);
        if (hTree == nullptr)
            return;
        EXPECT_NE(std::string::npos, DialogText(hTree, IDC_TREE_SELECT_TEXT).find("Nightly.003"));
        SelectTopFolder(hTree, IDC_TREE_SELECT_TREE, moved.m_strName);
        Shoot(hTree, "engine_300_tree_select");
        ClickButton(hTree, IDOK);
        // The disk prompt ends with the tree's folder, without its own OK.
        EXPECT_TRUE(WaitUntilGone(hAgain));
    });
    EXPECT_TRUE(manager.FindVolumeFile(strPath));
    person.join();
    // Two disk prompts and one tree. A further prompt after the folder was chosen would make it
    // four.
    EXPECT_EQ(3u, watch.Count());
    // Only the folder changes: R:\ZelvoGone\Nightly.003 becomes the desktop folder followed by
    // \Nightly.003.
    EXPECT_STREQ(CString(moved.m_strPath.c_str()) + "\\Nightly.003", strPath);
}

TEST_F(EngineAsksTest, AMissingVolumeOnAHardDiskIsLookedForInTheFolderTree)
{
    DesktopFolder moved;
    ASSERT_TRUE(WriteWholeFile(moved.m_strPath + "\\Nightly.002", "volume 2"));
    CBackupManger manager;
    CString strPath = CString(m_folder.PathOf("Nightly.002").c_str());
    // The script gets the first dialog shown, and it looks for the tree control in it at once. A
    // disk prompt coming first, as for the removable drive, would fail the test there.
    INT_PTR nFound = RunDialog([&] { return (INT_PTR)manager.FindVolumeFile(strPath); }, [&moved](HWND hTree) {
        SelectTopFolder(hTree, IDC_TREE_SELECT_TREE, moved.m_strName);
        ClickButton(hTree, IDOK);
    });
    EXPECT_EQ(TRUE, nFound);
    EXPECT_STREQ(CString(moved.m_strPath.c_str()) + "\\Nightly.002", strPath);
}

TEST_F(EngineAsksTest, FilesFromAMissingDriveAreRestoredWhereThePersonSays)
{
    CSettings& settings = GetGlobals().m_settings;
    // Global and not reset by the fixture, so it is put back at the end of the test.
    int nLocationType = settings.m_nResLocationType;
    settings.m_nResLocationType = 0;
    CMyFilesItem item;
    CString strFolder;
    // The drive part is exchanged and the file name dropped: Q:\Data\Letters\a.txt with C:\Instead
    // typed gives C:\Instead\Data\Letters.
    INT_PTR nResult = RunDialog([&] { return (INT_PTR)item.GetRestoreFolder("Q:\\Data\\Letters\\a.txt", strFolder); },
                                [](HWND hDlg) {
                                    EXPECT_EQ("Q:\\Data\\Letters", DialogText(hDlg, IDC_NEW_LOCATION_STORED));
                                    EXPECT_EQ("Q:\\", DialogText(hDlg, IDC_NEW_LOCATION_DRIVE));
                                    // OK stays disabled until a folder is entered, so an empty
                                    // location cannot be confirmed.
                                    EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDOK)));
                                    SetControlText(hDlg, IDC_NEW_LOCATION_FOLDER, "C:\\Instead");
                                    EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDOK)));
                                    Shoot(hDlg, "engine_176_new_location");
                                    ClickButton(hDlg, IDOK);
                                });
    EXPECT_EQ(itemOk, nResult);
    EXPECT_STREQ("C:\\Instead\\Data\\Letters", strFolder);
    // The same drive again goes to the same place without asking.
    PromptScript noQuestion;
    // The answer is remembered for the drive and not for the one folder: Q:\Data\b.txt lies in
    // another folder, yet becomes C:\Instead\Data. The same item object has to be asked, as in the
    // first call.
    EXPECT_EQ(itemOk, item.GetRestoreFolder("Q:\\Data\\b.txt", strFolder));
    EXPECT_STREQ("C:\\Instead\\Data", strFolder);
    settings.m_nResLocationType = nLocationType;
}

TEST_F(EngineAsksTest, TheNewLocationsBrowseButtonFillsTheFolderAndEnablesOK)
{
    // Run directly, without an engine operation behind it, so the fields an engine question would
    // supply are filled in by hand.
    CDlg176 dlg;
    dlg.m_strLocation = "Q:\\Data";
    dlg.m_strDrive = "Q:\\";
    PromptScript script;
    // The folder picker behind Browse is answered by the script, so the dialog under test is the
    // only one operated by hand.
    script.ExpectFolder("C:\\Chosen");
    EXPECT_EQ(IDOK, RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
                  ClickButton(hDlg, IDC_NEW_LOCATION_BROWSE);
                  EXPECT_EQ("C:\\Chosen", DialogText(hDlg, IDC_NEW_LOCATION_FOLDER));
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_STREQ("C:\\Chosen", dlg.m_strFolder);
}

TEST_F(EngineAsksTest, AFileThatCannotBeReadIsRetriedSkippedOrStopsTheBackup)
{
    ASSERT_TRUE(m_folder.WriteBytes("mail.pst", "mailbox"));
    std::string path = m_folder.PathOf("mail.pst");
    // Share mode 0 refuses every other open of the file while this handle lives. It stays open
    // across all the cases, so even Retry meets the locked file again.
    HANDLE hLocked = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLocked);
    CBackupItem item;
    const struct
    {
        int nButton;
        // Retry and Skip come back as the engine's own codes, while Cancel comes back unchanged as
        // IDCANCEL.
        int nResult;
    } cases[] = {{IDC_FILE_ERROR_RETRY, fileRetry}, {IDC_FILE_ERROR_SKIP, fileSkip}, {IDCANCEL, IDCANCEL}};
    for (const auto& c : cases) {
        // Fresh for each case, so nothing read in one round reaches the next.
        CFileStatus status;
        INT_PTR nResult = RunDialog([&] { return (INT_PTR)item.CheckFileReadable(path.c_str(), status, FALSE); },
                                    [&c, &path](HWND hDlg) {
                                        EXPECT_EQ("File is locked", DialogText(hDlg, IDC_FILE_ERROR_SHORT));
                                        EXPECT_EQ(path, DialogText(hDlg, IDC_FILE_ERROR_PATH));
                                        // The window looks the same in each case, so one picture
                                        // is enough.
                                        if (c.nButton == IDC_FILE_ERROR_RETRY)
                                            Shoot(hDlg, "engine_147_file_error");
                                        ClickButton(hDlg, c.nButton);
                                    });
        EXPECT_EQ(c.nResult, nResult) << c.nButton;
    }
    ::CloseHandle(hLocked);
}

// The backup's worker waits for the next disc in the insert-medium window; the arrival of a disc in
// its drive ends the wait and the worker goes on, and after the wait the disc can be refused. (A
// removable disk is asked for with a plain OK/Cancel question instead.)
TEST_F(EngineAsksTest, TheWorkerWaitsForTheNextDiscInTheInsertMediumWindow)
{
    CBackupManger manager;
    CCurrentJob& job = GetCurrentJob();
    const struct
    {
        int nMedia;
        char cDrive;
        // The two rows differ only here: in the first a disc arrives and the callback returns
        // true, in the second the person cancels and it returns false.
        bool bGoesOn;
    } cases[] = {{CProjectData::mediaDisc, 'S', true}, {CProjectData::mediaDisc, 'S', false}};
    for (const auto& c : cases) {
        job.m_nMediaKind = c.nMedia;
        job.m_bDiscIsFolder = FALSE;
        job.m_strFolder1 = "R:\\Backups";
        // In lower case on purpose of the comparison: the arrival below is built from 'S', so the
        // wait ends only if the drive letter is matched without regard to case.
        job.m_strFolder2 = "s:\\";
        CVolumeChangeHandler handler(manager);
        handler.m_uDiskNeeded = c.nMedia == CProjectData::mediaDisc ? 1 : 2;
        handler.m_szExternalFile = c.nMedia == CProjectData::mediaDisc ? "" : "r:\\Backups\\Nightly.zbm";
        // A thread of the class library, as the backup's worker is.
        struct Work
        {
            CVolumeChangeHandler* pHandler;
            // Starts at -1, which the callback's 1 or 0 can never be, so a worker that did not
            // finish shows up in the final check.
            int nAnswer;
        } work = {&handler, -1};
        CWinThread* pWorker = AfxBeginThread(
            [](LPVOID pParam) -> UINT {
                Work* pWork = static_cast<Work*>(pParam);
                pWork->nAnswer = pWork->pHandler->Callback(1) ? 1 : 0;
                return 0;
            },
            &work, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, pWorker);
        // Set while the thread is still suspended. A thread object of this library deletes itself
        // when its thread ends by default, and the test still needs its handle for the wait and
        // then deletes it itself.
        pWorker->m_bAutoDelete = FALSE;
        pWorker->ResumeThread();
        // The window belongs to the worker's thread, so the messages sent to it below are handled
        // there while this thread waits for each to return.
        HWND hDlg = m_windows.WaitForInsertMedium();
        ASSERT_NE(nullptr, hDlg);
        CString strText;
        // The text carries the number of the needed disc, here 1, put into the resource string.
        strText.Format(LoadText(IDS_INSERT_MEDIUM), handler.m_uDiskNeeded);
        EXPECT_STREQ(strText, GetControlText(hDlg, IDC_INSERT_MEDIA_TEXT));
        // A medium in T: must leave the dialog open, as S: is the awaited drive.
        DEV_BROADCAST_VOLUME other = VolumeBroadcast('T');
        ::SendMessageA(hDlg, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&other);
        EXPECT_TRUE(::IsWindow(hDlg));
        // For the refusal the button timer's message is sent by hand, so Cancel can be used
        // without waiting for the real timer.
        if (c.bGoesOn) {
            DEV_BROADCAST_VOLUME awaited = VolumeBroadcast(c.cDrive);
            ::SendMessageA(hDlg, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&awaited);
        } else {
            ::SendMessageA(hDlg, WM_TIMER, CInsertMediaDlg::kButtonsTimer, 0);
            Shoot(hDlg, "engine_358_insert_disc");
            ClickButton(hDlg, IDCANCEL);
        }
        // The worker uses work and handler, both locals of this round, so it has to end before
        // they go out of scope and before its thread object is deleted.
        EXPECT_TRUE(PumpUntilSignaled(pWorker->m_hThread));
        delete pWorker;
        EXPECT_EQ(c.bGoesOn ? 1 : 0, work.nAnswer) << c.nMedia;
    }
}

// Unattended, each of the engine's questions and the small questions get the safe answer, are
// logged, and no window is made.
TEST_F(EngineAsksTest, UnattendedNothingWaitsAndNoWindowIsMade)
{
    CSettings& settings = GetGlobals().m_settings;
    // Remembered to show at the end that the dialogs answered unattended wrote nothing back to the
    // settings.
    int nVerifyT = settings.m_nVerifyT;
    int nResFileType = settings.m_nResFileType;
    UnattendedPrompts prompts;
    WindowCreationCounter windows;
    // Without a working hook the count would stay 0 and the check for no windows would prove
    // nothing.
    ASSERT_TRUE(windows.IsHooked());
    CString strReply;
    const struct
    {
        const char* id;
        // Wrapped in a function so that building the table asks nothing; each question is put only
        // when the loop below calls it.
        std::function<int()> ask;
        // Cancel for all but the file error, where skipping the file lets the backup go on with
        // the others.
        int nSafe;
    } cases[] = {
        {"InsertMedia", [] { return CEngineDialogs::AskInsertMedium("Insert disk 2", "R:\\"); }, IDCANCEL},
        {"Password", [&] { return CEngineDialogs::AskPassword("The password?", strReply); }, IDCANCEL},
        {"DiskPrompt", [&] { return CEngineDialogs::AskDiskPrompt("Insert disk 3", "a.003", "R:\\", strReply); },
         IDCANCEL},
        {"TreeSelect", [&] { return CEngineDialogs::AskFolderSelection("a.003", strReply); }, IDCANCEL},
        {"NewLocation", [&] { return CEngineDialogs::AskNewLocation("Where?", "Q:\\Data", "Q:\\", strReply); },
         IDCANCEL},
        {"FileError", [] { return CEngineDialogs::AskFileError("Error", "Locked", "C:\\a.pst"); }, fileSkip},
        {"Notice", [] { return (int)CDlg_NoticeCheck().DoModal(); }, IDCANCEL},
        {"Verify", [] { return (int)CVerifyAskDlg().DoModal(); }, IDCANCEL},
        {"FileExists", [] { return (int)CFileExistsDlg().DoModal(); }, IDCANCEL},
        {"RestoreOptions", [] { return (int)CRestoreOptionsDlg().DoModal(); }, IDCANCEL},
    };
    // The log is later compared by position, so the order of the table is also the expected order
    // of the log. A new row needs the id under which its question is logged.
    for (const auto& c : cases)
        EXPECT_EQ(c.nSafe, c.ask()) << c.id;
    EXPECT_EQ(0, windows.Count());
    std::vector<CPromptQuestion> logged = prompts.Logged();
    // Fatal, because the loop below uses the log's length to index the table: a longer log would
    // read past the table's end.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), logged.size());
    for (size_t i = 0; i < logged.size(); ++i)
        EXPECT_STREQ(cases[i].id, logged[i].strId);
    EXPECT_EQ(nVerifyT, settings.m_nVerifyT);
    EXPECT_EQ(nResFileType, settings.m_nResFileType);
}

}  // namespace
