/*
 * Ties the check boxes to the job's options through kGroups and estimates how much the ticked
 * groups add to the backup. The constructor takes the choices from the job; each click writes them
 * all back and counts the estimate again from zero. A group adds its fixed size, the files
 * measured on this computer, or both.
 */
#include "ui/itempages/Page_WinSettingsBackup.h"

#include "classlib/Registry.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "items/WinSettingsGroups.h"
#include "items/WinSettingsItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

// One handler serves the whole range, so a group's box must have an ID between these two for its
// click to count.
BEGIN_MESSAGE_MAP(CPage_WinSettingsBackup, CItemPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_WS_WALLPAPER, IDC_WS_ADVANCED, OnGroupClicked)
END_MESSAGE_MAP()

namespace {

const ULONGLONG kWallpaperSettingsBytes = 3491;

// Running sum of bytes and files for one pass of UpdateSummary.
struct Totals
{
    ULONGLONG uSize = 0;
    DWORD nCount = 0;

    // Counts one file whatever its size turns out to be, so a file that may be missing is tested
    // by the caller.
    void AddFile(LPCSTR pszPath)
    {
        uSize += GetFileSize64(pszPath);
        nCount++;
    }
    void AddFolder(LPCSTR pszFolder)
    {
        uSize += GetFolderSize(pszFolder);
        nCount += (DWORD)CountFilesInTree(pszFolder);
    }
    // The plain .pbk files of the folder, not below it.
    void AddPhoneBooks(LPCSTR pszFolder)
    {
        // For an empty folder name the array stays empty and the loop adds nothing.
        CStringArray files;
        if (*pszFolder != '\0')
            ListFiles(pszFolder, files, "*.pbk", TRUE);
        for (INT_PTR i = 0; i < files.GetSize(); ++i)
            AddFile(files[i]);
    }
};

// With Windows in C:\Windows, "Cursors" gives C:\Windows\Cursors.
CString WindowsSubFolder(LPCSTR pszName)
{
    return GetSpecialFolder(CSIDL_WINDOWS) + "\\" + pszName;
}

}  // namespace

// In the order of the item's groups (the job's choices).
const CPage_WinSettingsBackup::Group CPage_WinSettingsBackup::kGroups[groupCount] = {
    {IDC_WS_ADVANCED, CProjectData::wsAdvanced, 1089},
    {IDC_WS_APPEARANCE, CProjectData::wsAppearance, 2318},
    {IDC_WS_CONSOLE, CProjectData::wsConsole, 713},
    {IDC_WS_DIALUP, CProjectData::wsDialup, 0},
    {IDC_WS_INTERNATIONAL, CProjectData::wsInternational, 1759},
    {IDC_WS_KEYBOARD, CProjectData::wsKeyboard, 1274},
    {IDC_WS_MOUSE_CURSORS, CProjectData::wsMouseCursors, 0},
    {IDC_WS_MOUSE_PREFS, CProjectData::wsMousePrefs, 1274},
    {IDC_WS_MULTIMEDIA, CProjectData::wsMultimedia, 0},
    {IDC_WS_POWER, CProjectData::wsPower, 1274},
    {IDC_WS_WALLPAPER, CProjectData::wsWallpaper, kWallpaperSettingsBytes},
};

CPage_WinSettingsBackup::CPage_WinSettingsBackup()
    : CItemPage(IDD_ITEM_WIN_SETTINGS_BACKUP, wsCodeItem, FALSE, IDC_ITEM_HELP)
{
    // Done before the window exists, so the first data exchange already has the job's choices to
    // show.
    const CCurrentJob& job = GetCurrentJob();
    for (int i = 0; i < groupCount; ++i)
        m_bChecks[i] = job.GetItemOption(kGroups[i].nOption) ? 1 : 0;
}

void CPage_WinSettingsBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    // m_bChecks and kGroups share one index, so a group's box and its choice stay together when
    // the table is reordered.
    for (int i = 0; i < groupCount; ++i)
        DDX_Check(pDX, (int)kGroups[i].nID, m_bChecks[i]);
}

void CPage_WinSettingsBackup::OnSetActive()
{
    RedrawNow();
}

// Which box was clicked does not matter, as all groups are read and counted again.
void CPage_WinSettingsBackup::OnGroupClicked(UINT)
{
    UpdateSummary();
}

void CPage_WinSettingsBackup::UpdateSummary()
{
    UpdateData(TRUE);
    CCurrentJob& job = GetCurrentJob();
    Totals totals;
    for (int i = 0; i < groupCount; ++i) {
        const Group& group = kGroups[i];
        // Stored before the unticked groups are skipped, so that clearing a box reaches the job
        // too.
        job.SetItemOption(group.nOption, m_bChecks[i]);
        if (!m_bChecks[i])
            continue;
        // A fixed estimate counts as one file: console, keyboard and mouse preferences give 713 +
        // 1274 + 1274 = 3261 bytes in 3 files.
        if (group.uFixedBytes != 0) {
            totals.uSize += group.uFixedBytes;
            totals.nCount++;
        }
        switch (group.nOption) {
        case CProjectData::wsWallpaper: {
            CRegistry registry(HKEY_CURRENT_USER);
            CString strPicture;
            // The picture comes on top of the fixed part: one of 100000 bytes makes 103491 bytes
            // in 2 files. If the value is missing or names no existing file, only the fixed part
            // counts.
            if (registry.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_READ) &&
                registry.Read("Wallpaper", strPicture) && !strPicture.IsEmpty() && IsExistingFile(strPicture))
                totals.AddFile(strPicture);
            break;
        }
        case CProjectData::wsMouseCursors:
            totals.AddFolder(WindowsSubFolder("Cursors"));
            break;
        case CProjectData::wsMultimedia:
            totals.AddFolder(WindowsSubFolder("Media"));
            break;
        case CProjectData::wsDialup: {
            // Windows NT 4 keeps its phone books elsewhere: none are counted there.
            CGlobals& globals = GetGlobals();
            if (globals.m_bWin9x) {
                totals.AddPhoneBooks(CWinSettingsItem::GetPhoneBookFolder(wsCodeCommonPhoneBook));
            } else if (globals.m_bNT5) {
                totals.AddPhoneBooks(CWinSettingsItem::GetPhoneBookFolder(wsCodeCommonPhoneBook));
                totals.AddPhoneBooks(CWinSettingsItem::GetPhoneBookFolder(wsCodeUserPhoneBook));
            }
            break;
        }
        default:
            break;
        }
    }
    // Outside the loop, so with no box ticked the summary gets 0 bytes and 0 files.
    SetSummary(m_pInfo->nCategory, totals.uSize, totals.nCount);
}
