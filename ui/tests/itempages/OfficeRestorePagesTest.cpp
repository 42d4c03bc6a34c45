// The Outlook Express and Address Book restore pages on a backup made by their backup pages: the
// identity's stored folders listed and registered for the restore run under the name its row
// shows; the identity of this computer that receives them chosen in the identity dialogs (marked
// taken), or a new one made (its key under Identities, the page on reading its mail opened); a mailbox viewed, saved under a chosen name with the folder index beside it only where
// none is (a save cancelled leaves the folder as it was); the book's name, its opening (quoted), and
// the choice to keep this machine's book, which the restore then renames aside or overwrites.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/AddInfo.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "classlib/HtmlCtrl.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "items/WabItem.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/OEWizardDlg.h"
#include "ui/itempages/Page_OEBackup.h"
#include "ui/itempages/Page_OERestore.h"
#include "ui/itempages/Page_WabBackup.h"
#include "ui/itempages/Page_WabRestore.h"

#include <commctrl.h>
#include <shlobj.h>

using namespace ItemPagesTest;

namespace {

const char kIdentityName[] = "Main Identity";

// The files of the folder, by name, with their bytes.
std::map<std::string, std::string> FilesIn(const std::string& folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    for (BOOL bMore = hFind != INVALID_HANDLE_VALUE; bMore; bMore = ::FindNextFileA(hFind, &found)) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files[found.cFileName] = ReadWholeFile(folder + "\\" + found.cFileName);
    }
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
    return files;
}

// The stored bytes of the backup's entry whose name ends in "\<leaf>".
std::string StoredLeaf(const std::map<std::string, std::string>& stored, const std::string& leaf)
{
    for (const auto& entry : stored) {
        const std::string& name = entry.first;
        if (name.size() > leaf.size() && name.compare(name.size() - leaf.size() - 1, std::string::npos, "\\" + leaf) == 0)
            return entry.second;
    }
    return std::string();
}

// The number of identities this user has.
DWORD CountIdentityKeys()
{
    HKEY hKey = nullptr;
    DWORD nKeys = 0;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Identities", 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        ::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &nKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
        ::RegCloseKey(hKey);
    }
    return nKeys;
}

// The visible dialog of the thread other than hOther that holds the control, once it appears.
HWND WaitForDialogWith(DWORD nThread, HWND hOther, int nControl)
{
    struct Search
    {
        HWND hOther;
        int nControl;
        HWND hFound;
    } search = {hOther, nControl, nullptr};
    PollUntil([&] {
        ::EnumThreadWindows(
            nThread,
            [](HWND hWnd, LPARAM lParam) {
                Search& s = *reinterpret_cast<Search*>(lParam);
                if (hWnd != s.hOther && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, s.nControl) != nullptr) {
                    s.hFound = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            (LPARAM)&search);
        return search.hFound != nullptr;
    });
    return search.hFound;
}

// What the wizard's page hands over when its link is followed.
void FollowWizardLink(HWND hWizard, const char* pszAddress)
{
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, strlen(pszAddress) + 1);
    memcpy(::GlobalLock(hText), pszAddress, strlen(pszAddress) + 1);
    ::GlobalUnlock(hText);
    ::SendMessageA(hWizard, WM_HTMLCTRL_GEVENT, 0, (LPARAM)hText);
}

class OfficeRestorePagesTest : public ItemPagesFixture
{
protected:
    void SetUp() override
    {
        // Registered first: the backup road's first page puts it into backup mode with the others.
        m_manager.SetItem(CBackupManger::slotWab, &m_wab);
        ItemPagesFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_nOldWabSave = GetGlobals().m_settings.m_nR_Wab_Save;
        m_pOldIdentities = m_manager.GetOEIdentities();
        m_wab.Reset();
    }
    void TearDown() override
    {
        ItemPagesFixture::TearDown();
        m_manager.SetOEIdentities(m_pOldIdentities);
        m_manager.m_selectedIdentities.RemoveAll();
        GetGlobals().m_settings.m_nR_Wab_Save = m_nOldWabSave;
        GetCurrentJob().CleanupBackupTempDir();
    }

    // The identity's and the address book's backup pages as a person leaves them, then the backup.
    void BackUp()
    {
        CCurrentJob& job = GetCurrentJob();
        job.m_strFolder = m_backupFolder.Path().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_strBackupFileName = "Office.zbm";
        job.BuildBackupFileName();
        CPage_OEBackup* pNew = new CPage_OEBackup;
        pNew->SetIdentity(MailTest::kMain, kIdentityName);
        CPage_OEBackup* pOE = ShowItemPage(pNew);
        ASSERT_NE(nullptr, pOE);
        pOE->LoadIdentityFolders();
        ASSERT_NE(nullptr, pOE->GetData());
        ASSERT_NE(nullptr, ShowItemPage(new CPage_WabBackup));

        UnattendedPrompts prompts;
        EngineTest::StartReport(m_manager);
        CString strDataFile;
        ASSERT_EQ(0, pOE->GetData()->BackupChecked(&strDataFile));
        m_manager.m_selectedIdentities.Add(MailTest::kMain);
        ASSERT_EQ(0, m_wab.Backup(nullptr));
        EngineTest::JobRun run = EngineTest::RunBackup(m_manager);
        m_manager.m_selectedIdentities.RemoveAll();
        ASSERT_EQ(10u, run.nFinalStatus);
        m_backup = m_backupFolder.Path() + "\\" + (LPCSTR)job.m_strBackupFileName;
    }

    void OpenForRestore()
    {
        m_host.DestroyWindow();
        m_manager.ClearData();
        // The restore pages opened by themselves: the mode the restore information page would set.
        SetItemsMode(1);
        m_wab.SetMode(1);
        ASSERT_TRUE(ReadBackupTrailer(m_backup.c_str())) << m_backup;
        ASSERT_EQ(0, m_manager.OpenBackupForRestore(m_backup.c_str()));
        m_identities.Reset();
        m_manager.SetOEIdentities(&m_identities);
        ASSERT_TRUE(m_host.Create());
    }

    CWabItem m_wab;
    COEIdentitiesItem m_identities;
    TempFolder m_backupFolder;
    std::string m_backup;

private:
    int m_nOldWabSave = 1;
    COEIdentityList* m_pOldIdentities = nullptr;
};

TEST_F(OfficeRestorePagesTest, OutlookExpressMailboxesViewedAndSavedBesideTheirIndex)
{
    MailTest::MailLayout mail("source");
    ASSERT_TRUE(mail.IsReady());
    BackUp();
    if (HasFatalFailure())
        return;
    const std::map<std::string, std::string> stored = EngineTest::ReadZip(m_backup);
    const std::string inboxBytes = StoredLeaf(stored, "Inbox.dbx"), indexBytes = StoredLeaf(stored, "Folders.dbx");
    ASSERT_FALSE(inboxBytes.empty());
    ASSERT_FALSE(indexBytes.empty());
    OpenForRestore();
    if (HasFatalFailure())
        return;

    // Made as the restore items page makes it: the identity's key, the name its row shows.
    CPage_OERestore* pNew = new CPage_OERestore;
    pNew->SetIdentity(MailTest::kMain, kIdentityName);
    CPage_OERestore* pPage = ShowItemPage(pNew);
    ASSERT_NE(nullptr, pPage);
    pPage->LoadIdentityFolders();
    EXPECT_EQ(static_cast<CBackupItem*>(pPage->GetData()), m_manager.GetRestoreIdentity(kIdentityName));
    EXPECT_EQ(-1, pPage->GetTargetIndex());
    CItemsTreeWnd& tree = pPage->GetTree();
    HTREEITEM hInbox = FindTreeItem(tree.m_hWnd, nullptr, "Inbox", true);
    ASSERT_NE(nullptr, hInbox);
    tree.SelectItem(hInbox);

    // This computer's identity chosen in the identity dialog, kept by the wizard: marked taken.
    ASSERT_GE(m_identities.GetIdentityCount(), 1);
    const std::string chosenName = (LPCSTR)m_identities.GetIdentityName(0);
    {
        CModalDriver driver([&](HWND hDialog) {
            HWND hList = TestControl(hDialog, IDC_IDENTITY_LIST);
            ASSERT_NE(nullptr, hList);
            LVFINDINFOA find = {};
            find.flags = LVFI_STRING;
            find.psz = chosenName.c_str();
            int nRow = (int)::SendMessageA(hList, LVM_FINDITEMA, (WPARAM)-1, (LPARAM)&find);
            ASSERT_GE(nRow, 0);
            ListView_SetItemState(hList, nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            DWORD nThread = ::GetWindowThreadProcessId(hDialog, nullptr);
            ClickButton(hDialog, IDOK);
            HWND hWizard = WaitForDialogWith(nThread, hDialog, IDC_OEWIZARD_PAGE);
            ASSERT_NE(nullptr, hWizard);
            SaveScreenshot(hWizard, "oe_restore_wizard");
            FollowWizardLink(hWizard, "GEVENT:GE_IDEMPTY:");
        });
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_CHOOSE_TARGET));
        EXPECT_TRUE(driver.Finish());
    }
    EXPECT_EQ(0, pPage->GetTargetIndex());
    EXPECT_EQ(1, m_identities.m_selection[0]);
    EXPECT_EQ(chosenName, ControlText(pPage->m_hWnd, IDC_OE_TARGET_NAME));
    SaveScreenshot(m_host.m_hWnd, "oe_restore");

    // The wizard's other road: a new identity, which takes the data; the first is free again. The
    // page on reading the restored mail opens from the program's folder, beside Vaultra.exe.
    const DWORD nKeys = CountIdentityKeys();
    const int nBefore = m_identities.GetIdentityCount();
    {
        PromptScript script;
        SystemActionsRecorder actions;
        script.ExpectDialog("OEIdentity", IDOK).ExpectDialog("OEWizard", COEWizardDlg::resultChooseIdentity);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_CHOOSE_TARGET));
        EXPECT_EQ(0u, script.Remaining());
        std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ("ShellExecute", std::string(calls[0].strAction));
        EXPECT_EQ(GetAppFilePath("htmlpages\\importoe.html"), calls[0].strTarget);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(GetAppFilePath("Vaultra.exe")));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(calls[0].strTarget)) << (LPCSTR)calls[0].strTarget;
        // The page names the identity the program makes.
        const std::string page = ReadWholeFile((LPCSTR)calls[0].strTarget);
        EXPECT_NE(std::string::npos, page.find((LPCSTR)LoadText(IDS_OE_NEW_IDENTITY))) << page;
    }
    EXPECT_EQ(nKeys + 1, CountIdentityKeys());
    ASSERT_EQ(nBefore + 1, m_identities.GetIdentityCount());
    EXPECT_EQ(nBefore, pPage->GetTargetIndex());
    EXPECT_EQ(0, m_identities.m_selection[0]);
    EXPECT_EQ(1, m_identities.m_selection[nBefore]);
    EXPECT_EQ(std::string((LPCSTR)m_identities.GetIdentityName(nBefore)), ControlText(pPage->m_hWnd, IDC_OE_TARGET_NAME));
    char szLocal[MAX_PATH] = "";
    ::SHGetSpecialFolderPathA(nullptr, szLocal, CSIDL_LOCAL_APPDATA, FALSE);
    DeleteTree(std::string(std::string(szLocal) + "\\Identities\\" + (LPCSTR)m_identities.GetIdentityGuid(nBefore)).c_str(),
               TRUE, TRUE);

    // View: the mail viewer on the stored mailbox.
    {
        PromptScript script;
        script.ExpectDialog("MailView", IDCANCEL);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_VIEW_MAIL));
        EXPECT_EQ(0u, script.Remaining());
    }

    // Saved into an empty folder: the mailbox under the chosen name, the index beside it. Into a
    // folder with an index of its own (perhaps a live store's): that one is kept. Cancelled:
    // nothing written.
    TempFolder empty, live;
    ASSERT_TRUE(WriteWholeFile(live.Path() + "\\Folders.dbx", "the live store's index"));
    const struct
    {
        const TempFolder* pFolder;
        std::map<std::string, std::string> expected;
    } saves[] = {
        {&empty, {{"Kept Inbox.dbx", inboxBytes}, {"Folders.dbx", indexBytes}}},
        {&live, {{"Kept Inbox.dbx", inboxBytes}, {"Folders.dbx", "the live store's index"}}},
    };
    for (const auto& save : saves) {
        PromptScript script;
        script.ExpectSaveFile((save.pFolder->Path() + "\\Kept Inbox.dbx").c_str());
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_SAVE_MAILBOX));
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_EQ(save.expected, FilesIn(save.pFolder->Path())) << save.pFolder->Path();
    }
    TempFolder untouched;
    {
        PromptScript script;
        script.ExpectCancel(promptSaveFile);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_SAVE_MAILBOX));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(FilesIn(untouched.Path()).empty());

    // A row that is no mailbox asks nothing.
    tree.SelectItem(tree.GetRootItem());
    {
        PromptScript script;
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_VIEW_MAIL));
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_OE_SAVE_MAILBOX));
        EXPECT_TRUE(script.Asked().empty());
    }
    EXPECT_EQ(HelpPaneAddress("re_data_oe"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

TEST_F(OfficeRestorePagesTest, AddressBookKeptAsideOnlyWhileItsBoxIsTicked)
{
    BackUp();
    if (HasFatalFailure())
        return;
    const std::string book = m_pData->AddressBook();
    const std::string bookBytes = ReadWholeFile(book);
    OpenForRestore();
    if (HasFatalFailure())
        return;
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nR_Wab_Save = 1;
    CPage_WabRestore* pPage = ShowItemPage(new CPage_WabRestore);
    ASSERT_NE(nullptr, pPage);
    EXPECT_EQ(book.substr(book.rfind('\\') + 1), ControlText(pPage->m_hWnd, IDC_WAB_PATH));
    EXPECT_TRUE(IsDlgButtonChecked(pPage->m_hWnd, IDC_WAB_SAVE));
    SaveScreenshot(m_host.m_hWnd, "wab_restore");

    // The restore writes the stored book over this user's registered one.
    ASSERT_EQ(0, m_wab.PrepareRestore());
    ASSERT_EQ(1, m_wab.m_restoreList.GetSize());
    const std::string target = (LPCSTR) static_cast<CAddInfo*>(m_wab.m_restoreList.GetAt(0))->m_strTargetPath;
    EXPECT_STRCASEEQ(book.c_str(), target.c_str());
    const std::string folder = target.substr(0, target.rfind('\\'));
    for (bool bKeep : {false, true}) {
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_WAB_SAVE));
        EXPECT_EQ(bKeep ? 1 : 0, settings.m_nR_Wab_Save);
        ASSERT_TRUE(WriteWholeFile(target, "this machine's book"));
        const size_t nBefore = FilesIn(folder).size();
        EXPECT_TRUE(m_manager.PrepareRestoreTarget(target.c_str(), 15, 0, 0)) << bKeep;
        std::map<std::string, std::string> after = FilesIn(folder);
        if (bKeep) {
            // Moved aside under a free name, the place left for the stored book.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(target.c_str())) << target;
            EXPECT_EQ(nBefore, after.size());
            size_t nKept = 0;
            for (const auto& file : after)
                nKept += file.second == "this machine's book" ? 1 : 0;
            EXPECT_EQ(1u, nKept);
        } else {
            EXPECT_EQ("this machine's book", ReadWholeFile(target));
            EXPECT_EQ(nBefore, after.size());
        }
    }
    ::DeleteFileA(target.c_str());
    for (const auto& file : FilesIn(folder)) {
        if (file.second == "this machine's book")
            ::DeleteFileA((folder + "\\" + file.first).c_str());
    }
    WriteWholeFile(book, bookBytes);

    // Open: the address book program on the stored book, its path quoted.
    {
        SystemActionsRecorder actions;
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_WAB_OPEN));
        std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_STREQ("wab", calls[0].strTarget);
        const std::string parameters = (LPCSTR)calls[0].strParameters;
        ASSERT_GE(parameters.size(), 2u);
        EXPECT_EQ('"', parameters.front());
        EXPECT_EQ('"', parameters.back());
        EXPECT_EQ(bookBytes, ReadWholeFile(parameters.substr(1, parameters.size() - 2)));
    }
    EXPECT_EQ(HelpPaneAddress("re_data_wab"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

}  // namespace
