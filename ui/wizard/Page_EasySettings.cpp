#include "ui/wizard/Page_EasySettings.h"

#include "classlib/MemDC.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "foundation/AppPaths.h"
#include "foundation/BitmapDrawing.h"
#include "foundation/FileUtils.h"
#include "foundation/ShellUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/Exception.h"
#include "mfc/PaintDC.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/wizard/WizardPages.h"

#include <shlwapi.h>

namespace {

const int kBrowseImage = 26;
const char kEasyHelpTopic[] = "help.chm::/easysettings.html";

}  // namespace

BEGIN_MESSAGE_MAP(CPage_EasySettings, CGPageDlg)
    ON_BN_CLICKED(IDC_EASY_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_EASY_PROTECT, OnProtect)
    ON_EN_CHANGE(IDC_EASY_NAME, OnNameChanged)
    ON_BN_CLICKED(IDC_EASY_NAME_HELP, OnHelp)
    ON_BN_CLICKED(IDC_EASY_SECURITY_HELP, OnHelp)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPage_EasySettings::CPage_EasySettings()
    : CGPageDlg(IDD_PAGE_EASY_SETTINGS), m_bProtect(GetCurrentJob().GetPasswordRequest() ? 1 : 0),
      m_bInitialised(FALSE)
{
}

void CPage_EasySettings::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EASY_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_EASY_NAME, m_strBackupName);
    DDX_Text(pDX, IDC_EASY_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_EASY_CONFIRMATION, m_strConfirmation);
    DDX_Check(pDX, IDC_EASY_PROTECT, m_bProtect);
}

BOOL CPage_EasySettings::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    SetupSectionPanel(m_namePanel, this, IDC_EASY_NAME_FRAME, IDS_EASY_NAME_CAPTION, IDC_EASY_NAME_HELP);
    SetupSectionPanel(m_securityPanel, this, IDC_EASY_SECURITY_FRAME, IDS_SETTINGS_SECURITY_CAPTION,
                      IDC_EASY_SECURITY_HELP);
    if (m_browse.SubclassDlgItem(IDC_EASY_BROWSE, this)) {
        ApplyStandardButtonLook(m_browse);
        // The button frees the list it is given: it gets a copy of the shared one.
        CImageList& images = GetCurrentJob().GetItemImages();
        HIMAGELIST hCopy = images.m_hImageList != nullptr ? ImageList_Duplicate(images.m_hImageList) : nullptr;
        if (hCopy != nullptr)
            m_browse.SetImageList(kBrowseImage, hCopy, nullptr, nullptr, nullptr);
    }
    if (m_tip.Create(this)) {
        m_tip.AddToolWithIcon(GetDlgItem(IDC_EASY_NAME)->m_hWnd, LoadText(IDS_EASY_NAME_TIP), IDI_PANEL_BUTTON);
        m_tip.AddToolWithIcon(m_browse.m_hWnd, LoadText(IDS_EASY_FOLDER_TIP), IDI_PANEL_BUTTON);
    }
    // The sections and their fields widen with the page; the browse button keeps to the right.
    for (UINT nID : {IDC_EASY_NAME_FRAME, IDC_EASY_SECURITY_FRAME, IDC_EASY_FOLDER, IDC_EASY_NAME, IDC_EASY_DESCRIPTION})
        AddAnchor(nID, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_EASY_BROWSE, CResizableLayout::kTopRight);
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_EasySettings::OnSetActive()
{
    SetPageTargets(this, IDD_PAGE_PROGRAMS, IDD_PAGE_HOME);
    CCurrentJob& job = GetCurrentJob();
    GetBackupManager().SetMode(0);
    // The selection starts afresh; the job's defaults only once per job (the home page's reset
    // clears the mark), so that coming back keeps what the user typed.
    BOOL bDefaultsApplied = job.GetSelectionWord(CCurrentJob::wordDefaultsApplied);
    job.ResetSelection();
    if (!bDefaultsApplied)
        job.ResetToDefaults();
    job.SetSelectionWord(CCurrentJob::wordDefaultsApplied, TRUE);
    // The easy backup's own job: the fresh job takes the name as it is, neither refused because
    // an earlier easy backup left its folder nor moving the folder of a job loaded before.
    job.m_strName = LoadText(IDS_JOBLIST_HIDDEN_ENTRY);
    job.BuildBackupFileName();

    m_strDescription = job.GetDescription();
    m_strBackupName = job.GetBackupNameNoExtension();
    m_strFolder = job.GetDestinationFolder();
    UpdateData(FALSE);
    ShowFolder();
    EnablePassword();
}

BOOL CPage_EasySettings::OnKillActive()
{
    UpdateData(TRUE);
    CCurrentJob& job = GetCurrentJob();
    if (!job.SetBackupName(m_strBackupName))
        return Refuse();
    job.SetDescription(m_strDescription);
    if (!m_bProtect) {
        job.SetPasswordRequest(FALSE);
        job.m_nProtection = 0;
        SaveJobOfUser(FALSE);
        return TRUE;
    }
    if (m_strPassword.IsEmpty() || m_strConfirmation.IsEmpty()) {
        AfxMessageBox(IDS_PASSWORD_MISSING);
        return Refuse();
    }
    if (m_strPassword != m_strConfirmation) {
        AfxMessageBox(IDS_PASSWORD_MISMATCH);
        return Refuse();
    }
    job.SetPassword(m_strPassword);
    job.SetPasswordConfirmation(m_strConfirmation);
    job.SetPasswordRequest(TRUE);
    // The easy road has no backup settings page to turn the request into protection: the backup
    // is protected by its archive password here.
    job.m_nProtection = 1;
    job.m_nStorage = CProjectData::storageOneFile;
    SaveJobOfUser(FALSE);
    return TRUE;
}

BOOL CPage_EasySettings::Refuse()
{
    SetPageTargets(this, IDD_PAGE_PROGRAMS, IDD_PAGE_HOME);
    return FALSE;
}

void CPage_EasySettings::OnNameChanged()
{
    if (!m_bInitialised)
        return;
    // Each key shows in the job and the summary as long as it makes a name; the name is checked
    // aloud only when the page is left.
    CString strName;
    GetDlgItemText(IDC_EASY_NAME, strName);
    strName.Trim();
    if (strName.IsEmpty() || !IsValidFileName(strName) || strName == "." || strName == "..")
        return;
    CCurrentJob& job = GetCurrentJob();
    job.m_strBackupFileName = strName;
    job.BuildBackupFileName();
    RefreshSummaryWindow();
}

void CPage_EasySettings::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    if (strFolder.IsEmpty())
        return;
    m_strFolder = strFolder;
    GetCurrentJob().SetBackupFolder(strFolder);
    ShowFolder();
    RefreshSummaryWindow();
}

void CPage_EasySettings::OnProtect()
{
    UpdateData(TRUE);
    EnablePassword();
}

void CPage_EasySettings::EnablePassword()
{
    GetDlgItem(IDC_EASY_PASSWORD)->EnableWindow(m_bProtect);
    GetDlgItem(IDC_EASY_CONFIRMATION)->EnableWindow(m_bProtect);
}

void CPage_EasySettings::ShowFolder()
{
    CWnd* pStatic = GetDlgItem(IDC_EASY_FOLDER);
    CRect rect;
    pStatic->GetClientRect(rect);
    char szPath[MAX_PATH * 2] = "";
    lstrcpynA(szPath, m_strFolder, sizeof(szPath));
    HDC hDC = ::GetDC(pStatic->m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)pStatic->SendMessage(WM_GETFONT));
    ::PathCompactPathA(hDC, szPath, (UINT)rect.Width());
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(pStatic->m_hWnd, hDC);
    pStatic->SetWindowText(szPath);
}

void CPage_EasySettings::OnHelp()
{
    CSystemActions::Current().HtmlHelp(::GetDesktopWindow(), GetAppFilePath(kEasyHelpTopic), HH_DISPLAY_TOPIC, 0);
}

BOOL CPage_EasySettings::PreTranslateMessage(MSG* pMsg)
{
    if (m_tip.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CPage_EasySettings::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    PlaceSectionPanel(m_namePanel, this, IDC_EASY_NAME_FRAME);
    PlaceSectionPanel(m_securityPanel, this, IDC_EASY_SECURITY_FRAME);
}

void CPage_EasySettings::OnPaint()
{
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kPageBackground);
    m_namePanel.Draw(&dc);
    m_securityPanel.Draw(&dc);
    DrawBitmapResource(IDB_EASY_HEADER, dc.m_hDC, 0, 0);
}
