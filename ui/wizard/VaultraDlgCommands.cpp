// The main dialog's commands: the menu, the shortcut keys, the help topics and links.
#include "ui/wizard/VaultraDlg.h"

#include "controls/MenuLook.h"
#include "engine/CurrentJob.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "transfer/Dlg_QOXExtract.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/Dlg_TestBackup.h"
#include "ui/dialogs/EraseDiscDlg.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/dialogs/InstalledProgramsDlg.h"
#include "ui/dialogs/JobsManagerDlg.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/wizard/Page_BackupSettings.h"
#include "ui/wizard/WizardPages.h"

#include <cstring>

namespace {

const char kMakerSite[] = "http://www.zelvo-soft.com/";
const char kRecommendPage[] = "http://www.zelvo-soft.com/recommend.html";
// This is a path relative to the program's own files, so the tour command passes it through
// GetAppFilePath, while the two web addresses above are passed on as they stand.
const char kMainTourPage[] = "Tour\\default.html";
// The help scheme's link: "GEVENT:ZHelp:" followed by the topic.
const int kHelpLinkPrefix = 13;

// A modal dialog of the program's own, through the prompt layer.
template <class TDialog>
int RunDialog(LPCSTR pszId, LPCSTR pszText, CWnd* pParent)
{
    // The dialog object is built inside the lambda, so it exists only while the lambda runs, and
    // the DoModal result is handed back as the lambda's answer.
    return CPromptLayer::Ask(pszId, pszText, IDCANCEL, [pParent] {
        TDialog dlg(pParent);
        return (int)dlg.DoModal();
    });
}

// Opens the help file at one topic. A null or empty topic leaves the bare file path, while
// "faq.html" makes a path ending in "help.chm::/faq.html".
void OpenHelpFile(LPCSTR pszTopic)
{
    CString strFile = GetAppFilePath("help.chm");
    if (pszTopic != nullptr && *pszTopic != '\0')
        strFile += CString("::/") + pszTopic;
    // The desktop is given as the caller's window instead of this dialog, so the help window is
    // not tied to the dialog as its owner.
    CSystemActions::Current().HtmlHelp(::GetDesktopWindow(), strFile, HH_DISPLAY_TOPIC, 0);
}

struct HelpCommand
{
    UINT nID;
    const char* pszTopic;
};

// RunCommand searches this table before it tests for a refused command, so help opens during a
// running job too.
const HelpCommand kHelpCommands[] = {
    {ID_MAIN_HELP_CONTENTS, ""},
    {ID_MAIN_HELP_HOWTOBACKUP, "howtobackup.html"},
    {ID_MAIN_HELP_HOWTORESTORE, "selectingafiletorestore.html"},
    {ID_MAIN_HELP_PROFILE, "myprofile.htm"},
    {ID_MAIN_HELP_SUPPORT, "productsupport.html"},
    {ID_MAIN_HELP_FAQ, "faq.html"},
    {ID_MAIN_HELP_COMMANDLINE, "commandline.html"},
};

// Ctrl and a letter: the command, and whether it goes to the home page rather than the dialog.
struct ShortcutKey
{
    // Must be an upper-case letter: it is compared with the virtual-key code, which for letters
    // equals the upper-case ASCII code. A lower-case 'a' (0x61) would match the numeric keypad's 1
    // instead.
    char cKey;
    UINT nID;
    // TRUE sends nID straight to the home page's dialog; FALSE sends it to this window as
    // WM_COMMAND, where OnCommand gives it to RunCommand.
    BOOL bHomePage;
};

// Each ID here is tested against kRefusedDuringJob before it is sent, so a new shortcut that could
// disturb a running job needs its ID in that list as well.
const ShortcutKey kShortcutKeys[] = {
    {'A', IDC_HOME_TOUR, TRUE},
    {'B', ID_MAIN_NEW_BACKUP, FALSE},
    {'C', ID_MAIN_CHECK_UPDATE, FALSE},
    {'P', ID_MAIN_PREFERENCES, FALSE},
    {'Q', IDC_HOME_JOBS, TRUE},
    {'R', ID_MAIN_RESTORE, FALSE},
    {'S', ID_MAIN_SCHEDULE, FALSE},
    {'T', ID_MAIN_TEST_BACKUP, FALSE},
    {'W', IDC_HOME_LAYOUT, TRUE},
};

// What a running job must not meet: the road changed under it, or another job started.
const UINT kRefusedDuringJob[] = {
    ID_MAIN_NEW_BACKUP, ID_MAIN_RESTORE, ID_MAIN_SCHEDULE, ID_MAIN_TEST_BACKUP, ID_MAIN_ERASE_DISC,
    ID_MAIN_JOBS_MANAGER, ID_MAIN_EXTRACT_BACKUP, ID_MAIN_CHECK_UPDATE, ID_MAIN_INSTALLED_PROGRAMS, IDC_HOME_JOBS, IDC_HOME_LAYOUT, IDC_HOME_BACKUP, IDC_HOME_RESTORE,
    IDC_HOME_SCHEDULE, IDC_HOME_TEST, IDC_HOME_UPDATE,
};


// The whole class name must match, without regard to case, so a rich edit control does not count.
// A name too long for the buffer is cut to 15 characters and still cannot equal "Edit".
BOOL IsEditBox(HWND hWnd)
{
    char szClass[16] = "";
    return hWnd != nullptr && ::GetClassNameA(hWnd, szClass, sizeof(szClass)) > 0 && ::lstrcmpiA(szClass, "Edit") == 0;
}

BOOL IsIn(const UINT* pIds, size_t nCount, UINT nID)
{
    for (size_t i = 0; i < nCount; i++) {
        if (pIds[i] == nID)
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void CVaultraDlg::LoadMainMenu()
{
    CMenuLook::SetXPLookOnXP(TRUE);
    CMenuLook::SetXPLookElsewhere(TRUE);
    // On failure the function returns before SetMenu, so the window is not given a menu that did
    // not load.
    if (!m_menu.LoadMenu(IDR_MAIN_MENU)) {
        LogPrintf("Failed to load the main menu");
        return;
    }
    m_menu.AddToolbarImages(IDR_MAIN_MENU);
    ::SetMenu(m_hWnd, m_menu.m_hMenu);
}

void CVaultraDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Windows sends a control ID of 0 with type ODT_MENU for owner-drawn menu items; anything else
    // belongs to a control and goes to the base class. OnDrawItem makes the same split.
    if (nIDCtl == 0 && lpMeasureItemStruct->CtlType == ODT_MENU) {
        m_menu.MeasureItem(lpMeasureItemStruct);
        return;
    }
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CVaultraDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == 0 && lpDrawItemStruct->CtlType == ODT_MENU) {
        m_menu.DrawItem(lpDrawItemStruct);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// Runs each time a popup is about to open, so the greyed items follow m_bJobRunning without any
// update when a job starts or ends.
void CVaultraDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    const int nCount = ::GetMenuItemCount(pPopupMenu->m_hMenu);
    for (int i = 0; i < nCount; i++) {
        const UINT nID = ::GetMenuItemID(pPopupMenu->m_hMenu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu; neither
        // has a command to test.
        if (nID == 0 || nID == (UINT)-1)
            continue;
        ::EnableMenuItem(pPopupMenu->m_hMenu, i, MF_BYPOSITION | (IsCommandRefused(nID) ? MF_GRAYED : MF_ENABLED));
    }
}

// The one test behind the greyed menu items, the shortcut keys, RunCommand and SendToHomePage.
// With no job running it refuses nothing.
BOOL CVaultraDlg::IsCommandRefused(UINT nID) const
{
    return m_bJobRunning && IsIn(kRefusedDuringJob, sizeof(kRefusedDuringJob) / sizeof(kRefusedDuringJob[0]), nID);
}

BOOL CVaultraDlg::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState returns a negative value while the key is down, because the high bit of its
    // 16-bit result is set.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && ::GetKeyState(VK_CONTROL) < 0) {
        for (const ShortcutKey& key : kShortcutKeys) {
            if (pMsg->wParam != (WPARAM)key.cKey)
                continue;
            // In an edit box Ctrl+C copies and Ctrl+A selects the text, as everywhere else in
            // Windows; the edit control does not select on its own, so the key is done here.
            if (key.nID == ID_MAIN_CHECK_UPDATE && IsEditBox(pMsg->hwnd))
                break;
            if (key.cKey == 'A' && IsEditBox(pMsg->hwnd)) {
                ::SendMessageA(pMsg->hwnd, EM_SETSEL, 0, -1);
                return TRUE;
            }
            // A refused shortcut does nothing but still ends in TRUE below, so the keystroke does
            // not reach the focused control.
            if (!IsCommandRefused(key.nID)) {
                if (key.bHomePage)
                    SendToHomePage(key.nID);
                else
                    SendMessage(WM_COMMAND, key.nID);
            }
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// A FALSE from RunCommand lets an ID it does not know go on to the base class and its message map.
BOOL CVaultraDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands from the menu and the keys come without a control window.
    if (lParam == 0 && RunCommand(LOWORD(wParam)))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CVaultraDlg::SendToHomePage(UINT nID)
{
    // The container may not have a window yet, and then there is no home page to ask for; the
    // command is dropped.
    HWND hHome = m_pages.GetSafeHwnd() != nullptr ? m_pages.GetPageDlgHandle(IDD_PAGE_HOME) : nullptr;
    if (hHome != nullptr && !IsCommandRefused(nID))
        ::SendMessageA(hHome, WM_COMMAND, nID, 0);
}

// Returns TRUE when the command is dealt with, which includes refusing it. The order matters: help
// topics first, then the refusal test, then the commands that act.
BOOL CVaultraDlg::RunCommand(UINT nID)
{
    for (const HelpCommand& help : kHelpCommands) {
        if (help.nID == nID) {
            OpenHelpFile(help.pszTopic);
            return TRUE;
        }
    }
    // A refused command is still the window's: nothing else may act on it.
    if (IsCommandRefused(nID))
        return TRUE;
    switch (nID) {
    case ID_MAIN_NEW_BACKUP:
    case ID_MAIN_RESTORE:
        // The scan is stopped and the selection reset before the home page gets its command, so
        // the new road does not start from the previous choices. StartRestoreRoad relies on this
        // too.
        StopMyFilesSizeScan();
        GetCurrentJob().ResetSelection();
        SendToHomePage(nID == ID_MAIN_NEW_BACKUP ? IDC_HOME_BACKUP : IDC_HOME_RESTORE);
        return TRUE;
    case ID_MAIN_SCHEDULE:
        // Unlike a new backup or a restore, this leaves the size scan and the current selection as
        // they are.
        SendToHomePage(IDC_HOME_SCHEDULE);
        return TRUE;
    case ID_MAIN_HOME_SCHEDULE_PREFS:
        SendToHomePage(IDC_HOME_PREFERENCES);
        return TRUE;
    case ID_MAIN_EXIT:
        // Leaves through the window's own WM_CLOSE handling, the same message the title bar's
        // close box leads to.
        SendMessage(WM_CLOSE);
        return TRUE;
    case ID_MAIN_ABOUT:
        ShowAbout();
        return TRUE;
    case ID_MAIN_PREFERENCES:
        if (RunDialog<CPreferencesDlg>("Preferences", "Preferences", this) == IDOK &&
            m_pages.GetCurrentPageDlg() == IDD_PAGE_BACKUP_SETTINGS) {
            // FromHandlePermanent gives null for a handle without a lasting CWnd object, and
            // dynamic_cast gives null for another class; in both cases the page is simply not
            // told.
            if (auto pPage = dynamic_cast<CPage_BackupSettings*>(
                    CWnd::FromHandlePermanent(m_pages.GetPageDlgHandle(IDD_PAGE_BACKUP_SETTINGS))))
                pPage->OnPreferencesChanged();
        }
        return TRUE;
    case ID_MAIN_CHECK_UPDATE:
        SendMessage(WM_MAIN_CHECK_UPDATE);
        return TRUE;
    case ID_MAIN_TEST_BACKUP:
        RunDialog<CDlg_TestBackup>("TestBackup", "Test a backup", this);
        return TRUE;
    case ID_MAIN_ERASE_DISC:
        RunDialog<CEraseDiscDlg>("EraseDisc", "Erase a disc", this);
        return TRUE;
    case ID_MAIN_INSTALLED_PROGRAMS:
        RunDialog<CInstalledProgramsDlg>("InstalledPrograms", "Installed programs", this);
        return TRUE;
    case ID_MAIN_JOBS_MANAGER:
        if (RunDialog<CJobsManagerDlg>("JobsManager", "Jobs manager", this) == IDOK &&
            m_pages.GetCurrentPageDlg() == IDD_PAGE_PROJECT_SETTINGS) {
            // The reset comes before OnSetActive, which is called directly because the page
            // already shows and no page change would activate it.
            GetCurrentJob().ResetSelection();
            if (CGPageDlg* pPage = dynamic_cast<CGPageDlg*>(
                    CWnd::FromHandlePermanent(m_pages.GetPageDlgHandle(IDD_PAGE_PROJECT_SETTINGS))))
                pPage->OnSetActive();
        }
        return TRUE;
    case ID_MAIN_EXTRACT_BACKUP:
        RunDialog<CDlg_QOXExtract>("ExtractBackup", "Take a backup out of a program", this);
        return TRUE;
    case ID_MAIN_TOUR:
        CHtmlPageSource::OpenAddress(GetAppFilePath(kMainTourPage), m_hWnd);
        return TRUE;
    // As the tour: a page the shell cannot open is told with the shell's reason.
    case ID_MAIN_WEB_SITE:
        CHtmlPageSource::OpenAddress(kMakerSite, m_hWnd);
        return TRUE;
    case ID_MAIN_RECOMMEND:
        CHtmlPageSource::OpenAddress(kRecommendPage, m_hWnd);
        return TRUE;
    default:
        return FALSE;
    }
}

void CVaultraDlg::ShowAbout()
{
    RunDialog<CAboutDlg>("About", "About Zelvo Backup", this);
}

BOOL CVaultraDlg::OnHelpInfo(HELPINFO*)
{
    // F1 opens the help file without a topic, whichever control has the focus.
    OpenHelpFile("");
    return TRUE;
}

// Takes over the global memory block in lParam and frees it here, so the sender must not use it
// afterwards. For "GEVENT:ZHelp:faq.html" the second field is "ZHelp" and the text after 13
// characters is "faq.html".
LRESULT CVaultraDlg::OnHelpLink(WPARAM, LPARAM lParam)
{
    HGLOBAL hText = (HGLOBAL)lParam;
    if (hText == nullptr)
        return 0;
    CString strLink;
    if (LPCSTR pszText = (LPCSTR)::GlobalLock(hText)) {
        // The length is bounded by the block's size, so text without a terminating zero is not
        // read past its end.
        strLink = CString(pszText, (int)strnlen(pszText, ::GlobalSize(hText)));
        ::GlobalUnlock(hText);
    }
    ::GlobalFree(hText);
    CString strScheme;
    // The index counts from 0, so 1 picks the field between the first and second colons.
    AfxExtractSubString(strScheme, strLink, 1, ':');
    // A link of 13 characters or fewer holds no topic after the prefix and is ignored.
    if (strScheme.CompareNoCase("ZHelp") != 0 || strLink.GetLength() <= kHelpLinkPrefix)
        return 0;
    CString strTopic = strLink.Mid(kHelpLinkPrefix);
    // Only escaped spaces are turned back; other percent escapes stay in the topic as they came.
    strTopic.Replace("%20", " ");
    OpenHelpFile(strTopic);
    return 0;
}
