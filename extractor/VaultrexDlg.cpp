/*
 * Runs the restore program's main window, which hosts the wizard pages in a container created over
 * its client area. OnInitDialog prepares the current job's image list and the data folder, then
 * CreatePages builds the container and lets the installed page set fill it. Two commands and the
 * window's own close message all arrive in OnClose, so the question about a running job is asked
 * on each of these ways out.
 */
#include "extractor/VaultrexDlg.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "extractor/BackupInfoDlg.h"
#include "extractor/RestorePageSet.h"
#include "foundation/RunLog.h"
#include "mfc/PaintDC.h"
#include "mfc/Menu.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "transfer/ResourceText.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/wizard/Page_RestoreProgress.h"

namespace {

// The system menu's About entry; commands 16 to 31 all open the box.
const UINT kAboutCommand = 0x0010;

}  // namespace

BEGIN_MESSAGE_MAP(CVaultrexDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_CLOSE()
    ON_COMMAND(IDC_PAGES_EXTRA, OnClose)
    ON_COMMAND(CPage_RestoreProgress::kExitCommand, OnClose)
    ON_COMMAND(IDC_RITEMS_BACKUP_INFO, OnBackupInfo)
END_MESSAGE_MAP()

CVaultrexDlg::CVaultrexDlg(CWnd* pParentWnd)
    : CDialog(IDD_VAULTREX_DIALOG, pParentWnd),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_VAULTRA)))
{
}

BOOL CVaultrexDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString strAbout = ResourceText(IDS_VAULTREX_ABOUT_MENU);
    // With FALSE, Windows hands out this window's own copy of the system menu, so the entry
    // appears in no other window.
    CMenu* pSystemMenu = GetSystemMenu(FALSE);
    if (pSystemMenu != nullptr && !strAbout.IsEmpty()) {
        pSystemMenu->AppendMenu(MF_SEPARATOR);
        pSystemMenu->AppendMenu(MF_STRING, kAboutCommand, strAbout);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    GetCurrentJob().CreateImageList();
    // The restore report goes into the program's data folder, which a fresh system lacks.
    CreateDataFolder();
    if (!CreatePages()) {
        CPromptLayer::MessageBox(ResourceText(IDS_VAULTREX_NO_PAGES), nullptr, MB_OK | MB_ICONERROR, m_hWnd);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return TRUE;
}

BOOL CVaultrexDlg::CreatePages()
{
    CRect rect;
    GetClientRect(&rect);
    m_pages.SetBtnColors(0x947061, 0xDBF7F7);
    if (!m_pages.Create(this, rect, IDC_VAULTREX_PAGES, 0xFFFF)) {
        LogPrintf("Fail To Create GProperities");
        return FALSE;
    }
    m_pages.SetControlColorBg(0xC8C8C8);
    m_pages.SetControlVisible(FALSE);
    // A set that reports success but adds nothing also counts as a failure, since SetPage below
    // needs a first page.
    if (!CRestorePageSet::Get().InsertPages(m_pages) || m_pages.GetPageCount() == 0)
        return FALSE;
    m_pages.SetPage(0);
    // The backup is chosen already: there is no page to go back to.
    m_pages.EnableBackButton(FALSE);
    return TRUE;
}

void CVaultrexDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself, so they are masked off: 0x0013
    // becomes 0x0010 and opens the box, while SC_CLOSE, 0xF060, goes on to the base class.
    if ((nID & 0xFFF0) == kAboutCommand) {
        CPromptLayer::Ask("About", "About Vaultrex", IDOK, [this] {
            CAboutDlg about(this);
            return (int)about.DoModal();
        });
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CVaultrexDlg::OnBackupInfo()
{
    // The box's m_strFolder is left empty, so it reads the header from the current job's temporary
    // folder.
    CPromptLayer::Ask("BackupInfo", "Backup File Information:", IDOK, [this] {
        CBackupInfoDlg info(this);
        return (int)info.DoModal();
    });
}

void CVaultrexDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    CRect rect;
    GetClientRect(&rect);
    // The added 1 rounds an odd gap up: in a client area 37 wide, a 32-pixel icon starts at (37 -
    // 32 + 1) / 2 = 3.
    int x = (rect.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rect.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CVaultrexDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CVaultrexDlg::OnClose()
{
    CBackupManger& manager = GetBackupManager();
    if (manager.GetJobControl().IsRunning()) {
        int nAnswer = CPromptLayer::MessageBox(ResourceText(IDS_VAULTREX_TASK_RUNNING), nullptr,
                                               MB_YESNO | MB_ICONQUESTION, m_hWnd);
        // Any answer but Yes leaves both the job and the window as they are.
        if (nAnswer != IDYES)
            return;
        CWaitCursor wait;
        // The job is stopped before the dialog ends, because the program then closes the archive
        // and deletes the run's folder.
        manager.StopJob();
    }
    EndDialog(IDOK);
}
