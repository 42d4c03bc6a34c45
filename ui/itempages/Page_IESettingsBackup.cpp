/*
 * Lets the user choose the Internet Explorer parts to back up and estimates their size. The
 * constructor takes three choices from the current job, and a click on either box runs
 * UpdateSummary, which writes them back and then adds up the parts that are set.
 */
#include "ui/itempages/Page_IESettingsBackup.h"

#include "engine/CurrentJob.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "items/IESettingsItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

BEGIN_MESSAGE_MAP(CPage_IESettingsBackup, CItemPage)
    ON_BN_CLICKED(IDC_IE_SETTINGS, OnOptionClicked)
    ON_BN_CLICKED(IDC_IE_COOKIES, OnOptionClicked)
END_MESSAGE_MAP()

CPage_IESettingsBackup::CPage_IESettingsBackup()
    : CItemPage(IDD_ITEM_IE_SETTINGS_BACKUP, CIESettingsItem::kindSettings, FALSE, IDC_ITEM_HELP)
{
    const CCurrentJob& job = GetCurrentJob();
    // The options become 0 or 1, the form the check boxes exchange.
    m_bSettings = job.GetItemOption(CProjectData::ieSettings) ? 1 : 0;
    m_bHistory = job.GetItemOption(CProjectData::ieHistory) ? 1 : 0;
    m_bCookies = job.GetItemOption(CProjectData::ieCookies) ? 1 : 0;
}

void CPage_IESettingsBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_IE_SETTINGS, m_bSettings);
    DDX_Check(pDX, IDC_IE_COOKIES, m_bCookies);
}

void CPage_IESettingsBackup::OnSetActive()
{
    RedrawNow();
}

void CPage_IESettingsBackup::OnOptionClicked()
{
    UpdateSummary();
}

// With settings on, two history files of 500 bytes each and cookies off, the summary gets 1089 +
// 1000 = 2089 bytes and 1 + 2 = 3 files.
void CPage_IESettingsBackup::UpdateSummary()
{
    UpdateData(TRUE);
    CCurrentJob& job = GetCurrentJob();
    job.SetItemOption(CProjectData::ieSettings, m_bSettings);
    // No control is exchanged with this member, so the value read in the constructor goes back as
    // it was.
    job.SetItemOption(CProjectData::ieHistory, m_bHistory);
    job.SetItemOption(CProjectData::ieCookies, m_bCookies);
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    if (m_bSettings) {
        uSize += kSettingsBytes;
        nCount++;
    }
    if (m_bHistory) {
        // What the item takes of the history: its .dat files.
        CStringArray files;
        ListFilesRecursive(GetSpecialFolder(CSIDL_HISTORY), files, ".dat", TRUE);
        for (INT_PTR i = 0; i < files.GetSize(); ++i)
            uSize += GetFileSize64(files[i]);
        nCount += (DWORD)files.GetSize();
    }
    if (m_bCookies) {
        // Unlike the history, the cookies are counted as a whole folder, with no choice by file
        // ending.
        CString strCookies = GetSpecialFolder(CSIDL_COOKIES);
        uSize += GetFolderSize(strCookies);
        nCount += (DWORD)CountFilesInTree(strCookies);
    }
    SetSummary(m_pInfo->nCategory, uSize, nCount);
}
