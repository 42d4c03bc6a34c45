// The restore program's main dialog in this process, on its own resources and page set, with a
// backup opened as the program opens it: where Next leads when nothing is ticked or the
// confirmation is cancelled, the engine's stop request ignored, the backup's description, the
// report opened through the system's seam, closing while a job runs, and every page shown whole
// in the program's fixed window.
#include "classlib/GPropertiesPages.h"
#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "extractor/VaultrexDlg.h"
#include "extractor/VaultrexPageSet.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/ItemPageTable.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"
#include "ui/wizard/ProgramServices.h"
#include "ui/wizard/RestorePageOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace VaultrexTest;

namespace {

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

CSize ClientSize(HWND hWnd)
{
    CRect rect;
    ::GetClientRect(hWnd, rect);
    return rect.Size();
}

// The window of the template as a child of hParent; the caller destroys it.
HWND MakeFromTemplate(HWND hParent, UINT nTemplate)
{
    return ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nTemplate), hParent, PlainDialogProc, 0);
}

// The controls of the template that stick out of a room of the given size at its top-left corner:
// none when the whole page shows there (a page without controls, the placeholder, shows anywhere).
std::vector<std::string> Overhangs(HWND hParent, UINT nTemplate, CSize room)
{
    HWND hPage = MakeFromTemplate(hParent, nTemplate);
    if (hPage == nullptr)
        return {"no window"};
    std::vector<std::string> overhangs;
    for (HWND hChild = ::GetWindow(hPage, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CRect rect;
        ::GetWindowRect(hChild, rect);
        ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.right > room.cx || rect.bottom > room.cy)
            overhangs.push_back("control " + std::to_string(::GetDlgCtrlID(hChild)) + " to " +
                                std::to_string(rect.right) + ", " + std::to_string(rect.bottom));
    }
    ::DestroyWindow(hPage);
    return overhangs;
}

// The size of a place (a hidden control) of the template.
CSize PlaceSize(HWND hParent, UINT nTemplate, UINT nPlace)
{
    HWND hPage = MakeFromTemplate(hParent, nTemplate);
    CSize size = ClientSize(::GetDlgItem(hPage, (int)nPlace));
    ::DestroyWindow(hPage);
    return size;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += part + "; ";
    return text;
}

class VaultrexDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hProgram = ::LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, m_hProgram);
        m_hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hProgram);
        GetCurrentJob().ResetToDefaults();
        CProgramServices::Setup setup;
        setup.bPostJobServices = FALSE;
        m_services.Install(setup);
        CRestorePageSet::Install(&m_pageSet);
        std::string backup = m_folder.PathOf("Pictures.zbm");
        ASSERT_TRUE(WriteWholeFile(backup, Fixture("plain.zbm")));
        CBackupManger& manager = GetBackupManager();
        ASSERT_EQ(0, manager.OpenBackupForRestore(backup.c_str()));
        manager.SetMode(1);
        GetCurrentJob().SetRestoreSource(backup.c_str());
    }
    void TearDown() override
    {
        CBackupManger& manager = GetBackupManager();
        manager.SetMode(0);
        manager.CloseArchive();
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetSelection();
        GetCurrentJob().ResetToDefaults();
        CRestorePageSet::Install(nullptr);
        SetRestorePageOptions(RestorePageOptions());
        m_services.Uninstall();
        AfxSetResourceHandle(m_hPrevious);
        if (m_hProgram != nullptr)
            ::FreeLibrary(m_hProgram);
    }

    static UINT Current(CVaultrexDlg& dlg) { return dlg.m_pages.GetCurrentPageDlg(); }

    TempFolder m_folder;
    CProgramServices m_services;
    CVaultrexPageSet m_pageSet;
    HMODULE m_hProgram = nullptr;
    HINSTANCE m_hPrevious = nullptr;
};

TEST_F(VaultrexDlgTest, NextComesBackToTheContentsWhenNothingRunsAndStopRequestsAreIgnored)
{
    CVaultrexDlg dlg;
    CModalDriver driver([&](HWND hDlg) {
        ASSERT_TRUE(PumpUntil([&] { return Current(dlg) == IDD_PAGE_RESTORE_ITEMS; }));
        HWND hPages = ::GetDlgItem(hDlg, IDC_VAULTREX_PAGES);
        EXPECT_TRUE(PumpUntil([&] { return !IsControlEnabled(hPages, IDC_PAGES_PREVIOUS); }));
        // Cancel at the confirmation, then "Restore Now" with nothing ticked: back each time.
        for (int nAnswer : {IDCANCEL, IDOK}) {
            PromptScript script;
            script.ExpectDialog("RestoreOptions", nAnswer);
            if (nAnswer == IDOK)
                script.ExpectMessageBox(IDOK, "Zelvo detected no items to restore.");
            ClickButton(hPages, IDC_PAGES_NEXT);
            EXPECT_TRUE(PumpUntil([&] { return Current(dlg) == IDD_PAGE_RESTORE_ITEMS && script.Remaining() == 0; }))
                << nAnswer;
            EXPECT_TRUE(PumpUntil([&] { return !IsControlEnabled(hPages, IDC_PAGES_PREVIOUS); }));
            EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
        }
        // The engine's request to stop is no click on Stop here.
        HWND hProgress = dlg.m_pages.GetPageDlgHandle(IDD_PAGE_RESTORE_PROGRESS);
        ASSERT_NE(nullptr, hProgress);
        EXPECT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_STOP));
        ::SendMessageA(hProgress, WM_JOB_STATUS, 26, 0);
        EXPECT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_STOP));
        EXPECT_FALSE(IsControlEnabled(hProgress, IDC_RPROG_REPORT));
        // No home page, no Home button; the count line counts items.
        EXPECT_EQ(nullptr, ::GetDlgItem(hProgress, IDC_RPROG_HOME));
        ::SendMessageA(hProgress, WM_JOB_STATUS, 7, 0);
        EXPECT_STREQ("0 Items(s)", GetControlText(hProgress, IDC_RPROG_FILES));

        // The backup's description, asked through the prompt layer.
        {
            PromptScript script;
            script.ExpectDialog("BackupInfo", IDOK);
            HWND hContents = dlg.m_pages.GetPageDlgHandle(IDD_PAGE_RESTORE_ITEMS);
            ASSERT_NE(nullptr, ::GetDlgItem(hContents, IDC_RITEMS_BACKUP_INFO));
            ClickButton(hContents, IDC_RITEMS_BACKUP_INFO);
            EXPECT_EQ(0u, script.Remaining());
        }
        // The report, when there is one, opens through the system's seam.
        CreateDataFolder();
        ASSERT_TRUE(WriteWholeFile((LPCSTR)GetRestoreReportPath(), "<html></html>"));
        {
            SystemActionsRecorder recorder;
            ::SendMessageA(hProgress, WM_COMMAND, IDC_RPROG_REPORT, 0);
            std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
            ASSERT_EQ(1u, calls.size());
            EXPECT_NE(-1, calls[0].strTarget.Find("Restore.html")) << (LPCSTR)calls[0].strTarget;
        }
        ::DeleteFileA(GetRestoreReportPath());
        ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    dlg.DoModal();
    EXPECT_TRUE(driver.Finish());
}

// The window has a fixed size and its pages keep their controls where their templates put them:
// each page, and each item page in the place the contents page gives it, must show whole.
TEST_F(VaultrexDlgTest, EveryPageShowsWholeInThePlaceItGets)
{
    // Modeless, so that the pages are made and measured on this thread, the window's own.
    CVaultrexDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_VAULTREX_DIALOG));
    HWND hDlg = dlg.m_hWnd;
    dlg.ShowWindow(SW_SHOW);
    [&] {
        ASSERT_TRUE(PumpUntil([&] { return Current(dlg) == IDD_PAGE_RESTORE_ITEMS; }));
        HWND hContents = dlg.m_pages.GetPageDlgHandle(IDD_PAGE_RESTORE_ITEMS);
        HWND hItemPages = ::GetDlgItem(hContents, 0xFFFF);
        ASSERT_NE(nullptr, hItemPages);
        CRect area = dlg.m_pages.GetPageRect();
        EXPECT_EQ(area.Size(), ClientSize(hContents));

        // The contents page's own windows: the tree, the button under it, the item pages' place.
        for (int nID : {IDC_RITEMS_TREE, IDC_RITEMS_BACKUP_INFO, 0xFFFF}) {
            HWND hControl = ::GetDlgItem(hContents, nID);
            ASSERT_NE(nullptr, hControl) << nID;
            CRect rect;
            ::GetWindowRect(hControl, rect);
            ::MapWindowPoints(nullptr, hContents, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_LE(rect.right, area.Width()) << nID;
            EXPECT_LE(rect.bottom, area.Height()) << nID;
        }
        // The button keeps clear of the tree above it.
        CRect tree, button;
        ::GetWindowRect(::GetDlgItem(hContents, IDC_RITEMS_TREE), tree);
        ::GetWindowRect(::GetDlgItem(hContents, IDC_RITEMS_BACKUP_INFO), button);
        EXPECT_LT(tree.bottom, button.top);

        struct Room
        {
            UINT nTemplate;
            CSize size;
        };
        std::vector<Room> rooms;
        for (UINT nPage : {IDD_PAGE_RESTORE_ITEMS, IDD_PAGE_RESTORE_FOLDERS, IDD_PAGE_RESTORE_APPS,
                           IDD_PAGE_RESTORE_PROGRESS})
            rooms.push_back({nPage, area.Size()});
        CSize itemPlace = ClientSize(hItemPages);
        for (int i = 0; i < kRestoreItemPageCount; ++i) {
            if (kRestoreItemPages[i].nKind != ItemPageEntry::kindWizard)
                rooms.push_back({kRestoreItemPages[i].nTemplate, itemPlace});
        }
        CSize programsPlace = PlaceSize(hDlg, IDD_PAGE_RESTORE_APPS, IDC_RAPPS_PAGES_PLACE);
        for (UINT nPage : {IDD_PAGE_RESTORE_APP_LIST, IDD_PAGE_RESTORE_APP_DETAILS})
            rooms.push_back({nPage, programsPlace});
        for (const Room& room : rooms)
            EXPECT_EQ("", Joined(Overhangs(hDlg, room.nTemplate, room.size))) << "template " << room.nTemplate;

        // The item pages themselves, shown in that place as a selection in the tree shows them.
        auto pContents = dynamic_cast<CPage_RestoreItems*>(CWnd::FromHandlePermanent(hContents));
        ASSERT_NE(nullptr, pContents);
        CGPropertiesPages* pItemPages = pContents->GetItemPages();
        ASSERT_NE(nullptr, pItemPages);
        for (int i = 0; i < kRestoreItemPageCount; ++i) {
            const ItemPageEntry& entry = kRestoreItemPages[i];
            if (entry.nKind != ItemPageEntry::kindSingle && entry.nKind != ItemPageEntry::kindIdentity)
                continue;
            CGPageDlg* pPage = MakeItemPage(entry);
            if (auto pIdentityPage = dynamic_cast<CIdentityItemPage*>(pPage))
                pIdentityPage->SetIdentity("{6C5E6A63-2B0B-4C4F-9D1C-6B1D2D3C4E5F}", "Main Identity");
            int nIndex = pItemPages->InsertPage(entry.nTemplate, pPage, GPAGE_HIDEBAR);
            ASSERT_LE(0, nIndex) << entry.nTemplate;
            ASSERT_TRUE(pItemPages->SetPage(nIndex)) << entry.nTemplate;
            HWND hPage = pItemPages->GetPageDlgHandle(entry.nTemplate);
            ASSERT_NE(nullptr, hPage) << entry.nTemplate;
            CRect place;
            ::GetClientRect(hItemPages, place);
            for (HWND hChild = ::GetWindow(hPage, GW_CHILD); hChild != nullptr;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                if (!::IsWindowVisible(hChild))
                    continue;
                CRect rect;
                ::GetWindowRect(hChild, rect);
                ::MapWindowPoints(nullptr, hItemPages, reinterpret_cast<POINT*>(&rect), 2);
                EXPECT_LE(rect.right, place.right) << entry.nTemplate << " control " << ::GetDlgCtrlID(hChild);
                EXPECT_LE(rect.bottom, place.bottom) << entry.nTemplate << " control " << ::GetDlgCtrlID(hChild);
            }
            if (entry.nTemplate == IDD_ITEM_OE_RESTORE)
                SaveScreenshot(hDlg, "vaultrex_152_oe_page");
            else if (entry.nTemplate == IDD_ITEM_REGISTRY_RESTORE)
                SaveScreenshot(hDlg, "vaultrex_152_registry_page");
        }
    }();
    dlg.DestroyWindow();
}

// The item pages carry the restore program's own labels, shown as a selection in the contents
// tree shows them: the check buttons, the fonts' count and columns, the Outlook page on a machine
// without Outlook and its PST folder's label, the identity button of Outlook Express, the address
// book's view button and keep box, the MSN user's button and choice, the registry file's buttons,
// and the title of the folder browser a page opens.
TEST_F(VaultrexDlgTest, TheItemPagesCarryTheProgramsOwnLabels)
{
    CVaultrexDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_VAULTREX_DIALOG));
    dlg.ShowWindow(SW_SHOW);
    [&] {
        ASSERT_TRUE(PumpUntil([&] { return Current(dlg) == IDD_PAGE_RESTORE_ITEMS; }));
        auto pContents = dynamic_cast<CPage_RestoreItems*>(
            CWnd::FromHandlePermanent(dlg.m_pages.GetPageDlgHandle(IDD_PAGE_RESTORE_ITEMS)));
        ASSERT_NE(nullptr, pContents);
        CGPropertiesPages* pItemPages = pContents->GetItemPages();
        ASSERT_NE(nullptr, pItemPages);
        const struct
        {
            UINT nTemplate;
            int nControl;
            const char* pszText;
        } labels[] = {
            {IDD_ITEM_DESKTOP_RESTORE, IDC_ITEM_CHECK_ALL, "&Select All"},
            {IDD_ITEM_DESKTOP_RESTORE, IDC_ITEM_UNCHECK_ALL, "&Clear All"},
            {IDD_ITEM_EUDORA_RESTORE, IDC_ITEM_CHECK_ALL, "&Select All"},
            {IDD_ITEM_IE_SETTINGS_RESTORE, IDC_ITEM_UNCHECK_ALL, "&Clear All"},
            {IDD_ITEM_WIN_SETTINGS_RESTORE, IDC_ITEM_CHECK_ALL, "&Select All"},
            {IDD_ITEM_FONTS, IDC_ITEM_CHECK_ALL, "&Select All"},
            {IDD_ITEM_FONTS, IDC_FONTS_COUNT, "0 Fonts"},
            {IDD_ITEM_OUTLOOK_RESTORE, IDC_OUTLOOK_NOT_FOUND, "Zelvo can't find Outlook 2000/2002/2003 files"},
            {IDD_ITEM_OUTLOOK_RESTORE, IDC_OUTLOOK_PST_LABEL, "Restore additional PST files to:"},
            {IDD_ITEM_OE_RESTORE, IDC_OE_CHOOSE_TARGET, "Select Identity"},
            {IDD_ITEM_WAB_RESTORE, IDC_WAB_OPEN, "View Backed Up Windows Address Book"},
            {IDD_ITEM_WAB_RESTORE, IDC_WAB_SAVE, "Save backup copy of existing Windows Address Book"},
            {IDD_ITEM_MSN_RESTORE, IDC_MSN_USER, "&Change User"},
            {IDD_ITEM_MSN_RESTORE, IDC_MSN_RESTORE_TICKED, "&Restore Selected Items"},
            {IDD_ITEM_REGISTRY_RESTORE, IDC_REG_VIEW, "&View Registry Key..."},
            {IDD_ITEM_REGISTRY_RESTORE, IDC_REG_EXPORT, "&Export Registry Key..."},
            {IDD_ITEM_REGISTRY_RESTORE, IDC_ITEM_CHECK_ALL, "&Select All"},
        };
        std::map<UINT, int> shown;
        for (const auto& label : labels) {
            HWND hPage = pItemPages->GetPageDlgHandle(label.nTemplate);
            if (hPage == nullptr) {
                const ItemPageEntry* pEntry = nullptr;
                for (int i = 0; i < kRestoreItemPageCount; ++i) {
                    if (kRestoreItemPages[i].nTemplate == label.nTemplate && kRestoreItemPages[i].pfnMake != nullptr)
                        pEntry = &kRestoreItemPages[i];
                }
                ASSERT_NE(nullptr, pEntry) << label.nTemplate;
                int nIndex = pItemPages->InsertPage(label.nTemplate, MakeItemPage(*pEntry), GPAGE_HIDEBAR);
                ASSERT_LE(0, nIndex) << label.nTemplate;
                ASSERT_TRUE(pItemPages->SetPage(nIndex)) << label.nTemplate;
                shown[label.nTemplate] = nIndex;
                hPage = pItemPages->GetPageDlgHandle(label.nTemplate);
                PumpPending();
            }
            ASSERT_NE(nullptr, hPage) << label.nTemplate;
            EXPECT_EQ(std::string(label.pszText), std::string(GetControlText(hPage, label.nControl)))
                << "template " << label.nTemplate << " control " << label.nControl;
            if (label.nControl == IDC_OUTLOOK_NOT_FOUND) {
                EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hPage, label.nControl)));
                SaveScreenshot(dlg.m_hWnd, "vaultrex_outlook_not_found");
            }
            if (label.nTemplate == IDD_ITEM_REGISTRY_RESTORE && label.nControl == IDC_REG_VIEW)
                SaveScreenshot(dlg.m_hWnd, "vaultrex_registry_labels");
            if (label.nControl == IDC_WAB_SAVE)
                SaveScreenshot(dlg.m_hWnd, "vaultrex_wab_labels");
        }
        // Restoring the desktop to another folder asks for it under the program's own title.
        {
            PromptScript prompts;
            prompts.ExpectCancel(promptFolder);
            ASSERT_TRUE(pItemPages->SetPage(shown[IDD_ITEM_DESKTOP_RESTORE]));
            ClickButton(pItemPages->GetPageDlgHandle(IDD_ITEM_DESKTOP_RESTORE), IDC_ITEM_LOCATION_OTHER);
            PumpPending();
            std::vector<CPromptQuestion> asked = prompts.Asked();
            ASSERT_EQ(1u, asked.size());
            EXPECT_EQ(CString("Select a Folder "), asked[0].strText);
        }
        // The Outlook Express page has no commands on a stored mailbox, and the Desktop's tree
        // leaves the boxes under a ticked one as they are.
        HWND hOE = pItemPages->GetPageDlgHandle(IDD_ITEM_OE_RESTORE);
        ASSERT_NE(nullptr, hOE);
        EXPECT_EQ(nullptr, ::GetDlgItem(hOE, IDC_OE_VIEW_MAIL));
        EXPECT_EQ(nullptr, ::GetDlgItem(hOE, IDC_OE_SAVE_MAILBOX));
        ASSERT_TRUE(pItemPages->SetPage(shown[IDD_ITEM_OE_RESTORE]));
        PumpPending();
        SaveScreenshot(dlg.m_hWnd, "vaultrex_oe_page");
        {
            ASSERT_TRUE(pItemPages->SetPage(shown[IDD_ITEM_DESKTOP_RESTORE]));
            HWND hDesktop = pItemPages->GetPageDlgHandle(IDD_ITEM_DESKTOP_RESTORE);
            auto pTree = dynamic_cast<CItemsTreeWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(hDesktop, IDC_ITEM_TREE)));
            ASSERT_NE(nullptr, pTree);
            HTREEITEM hParent = pTree->InsertItem("Desktop");
            HTREEITEM hChild = pTree->InsertItem("a.txt", hParent);
            pTree->SetItemState(hParent, INDEXTOSTATEIMAGEMASK(CItemsTreeWnd::STATE_CHECKED), TVIS_STATEIMAGEMASK);
            pTree->SetItemState(hChild, INDEXTOSTATEIMAGEMASK(CItemsTreeWnd::STATE_UNCHECKED), TVIS_STATEIMAGEMASK);
            pTree->SelectItem(hParent);
            NMHDR notify = {pTree->m_hWnd, (UINT_PTR)IDC_ITEM_TREE, (UINT)CHECK_CHANGE_NOTIFY};
            ::SendMessageA(hDesktop, WM_NOTIFY, IDC_ITEM_TREE, (LPARAM)&notify);
            EXPECT_TRUE(pTree->IsItemChecked(hParent));
            EXPECT_FALSE(pTree->IsItemChecked(hChild));
        }
        // The fonts' columns.
        HWND hFonts = pItemPages->GetPageDlgHandle(IDD_ITEM_FONTS);
        HWND hList = ::GetDlgItem(hFonts, IDC_ITEM_LIST);
        ASSERT_NE(nullptr, hList);
        std::vector<std::string> headings;
        for (int nColumn = 0; nColumn < 2; ++nColumn) {
            char szHeading[64] = "";
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT;
            column.pszText = szHeading;
            column.cchTextMax = sizeof(szHeading);
            ASSERT_TRUE(::SendMessageA(hList, LVM_GETCOLUMNA, (WPARAM)nColumn, (LPARAM)&column));
            headings.push_back(szHeading);
        }
        EXPECT_EQ((std::vector<std::string>{"Font Name", "Font Size"}), headings);
        ASSERT_TRUE(pItemPages->SetPage(shown[IDD_ITEM_FONTS]));
        PumpPending();
        SaveScreenshot(dlg.m_hWnd, "vaultrex_fonts_labels");
    }();
    dlg.DestroyWindow();
}

// Closing while a job runs asks first; No keeps the window, Yes stops the worker and then closes.
TEST_F(VaultrexDlgTest, ClosingDuringAJobAsksAndStopsTheWorker)
{
    CJobControl& job = GetBackupManager().GetJobControl();
    job.ClearStop();
    job.SetRunning();
    // A worker that ends when it is asked to stop, as the restore thread does.
    std::thread worker([&job] {
        while (!job.IsStopRequested())
            ::SwitchToThread();
        job.JobFinished(1);
    });
    CVaultrexDlg dlg;
    CModalDriver driver([&](HWND hDlg) {
        {
            PromptScript script;
            script.ExpectMessageBox(IDNO, "There is a task in progress");
            ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
            EXPECT_EQ(0u, script.Remaining());
        }
        EXPECT_TRUE(::IsWindow(hDlg));
        EXPECT_FALSE(job.IsStopRequested());
        PromptScript script;
        script.ExpectMessageBox(IDYES, "There is a task in progress");
        // Quit on the progress page asks the same.
        ::SendMessageA(hDlg, WM_COMMAND, CPage_RestoreProgress::kExitCommand, 0);
        EXPECT_EQ(0u, script.Remaining());
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
    worker.join();
    EXPECT_TRUE(job.IsStopRequested());
    EXPECT_FALSE(job.IsRunning());
    job.ClearStop();
}

}  // namespace
