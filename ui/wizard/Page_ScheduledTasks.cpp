/*
 * Offers the ways to manage scheduled tasks: begin a new one, delete one from a popup menu, or
 * open their folder. CheckList reads the present jobs and enables Delete to match, at the start,
 * at each activation and after a deletion. OnDeleteTask uses a single listing for both the menu
 * and the deletion, so that a menu command leads back to its file by index.
 */
#include "ui/wizard/Page_ScheduledTasks.h"

#include "foundation/ShellUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "mfc/Rect.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Schedule.h"
#include "ui/wizard/WizardPages.h"

#include <commctrl.h>

namespace {

const int kFolderImage = 11;
const int kCloseImage = 13;
const COLORREF kWhite = RGB(255, 255, 255);
const int kNewWidth = 206;
const int kNewHeight = 49;
const int kDeleteWidth = 206;
const int kDeleteHeight = 51;

// The bitmap cut into nCount images of equal width.
HIMAGELIST LoadStrip(UINT nBitmapID, int nCount)
{
    // Width and height of 0 without LR_DEFAULTSIZE load the bitmap at its own size, from which the
    // image size is worked out below.
    HBITMAP hBitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0,
                                            LR_CREATEDIBSECTION);
    if (hBitmap == nullptr)
        return nullptr;
    BITMAP info = {};
    ::GetObjectA(hBitmap, sizeof(info), &info);
    // A strip 412 pixels wide cut in 2 gives images of 206. The division drops a remainder, so the
    // width should be a multiple of nCount.
    HIMAGELIST hList = ImageList_Create(info.bmWidth / nCount, info.bmHeight, ILC_COLORDDB, nCount, 0);
    if (hList != nullptr)
        ImageList_Add(hList, hBitmap, nullptr);
    ::DeleteObject(hBitmap);
    // The list holds its own copy of the pictures, which is why the bitmap can be deleted above.
    // The list passes to the caller, and is null when it could not be created.
    return hList;
}

void SetButtonSize(CImageButton& button, int cx, int cy)
{
    button.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage_ScheduledTasks, CWhitePageDlg)
    ON_BN_CLICKED(IDC_STASKS_NEW, OnNewTask)
    ON_BN_CLICKED(IDC_STASKS_DELETE, OnDeleteTask)
    ON_BN_CLICKED(IDC_STASKS_FOLDER, OnOpenFolder)
    ON_BN_CLICKED(IDC_STASKS_CLOSE, OnClose)
END_MESSAGE_MAP()

CPage_ScheduledTasks::CPage_ScheduledTasks() : CWhitePageDlg(IDD_SCHEDULE_TASKS) {}

void CPage_ScheduledTasks::DoDataExchange(CDataExchange* pDX)
{
    CWhitePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STASKS_NEW, m_new);
    DDX_Control(pDX, IDC_STASKS_DELETE, m_delete);
    DDX_Control(pDX, IDC_STASKS_FOLDER, m_folder);
    DDX_Control(pDX, IDC_STASKS_CLOSE, m_close);
}

BOOL CPage_ScheduledTasks::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    // Attaches the four button members to their windows, which SetupButtons then sizes and styles.
    UpdateData(FALSE);
    SetupButtons();
    // Done before CheckList, so that Delete reflects the jobs as the migration leaves them.
    GetSchedule().MigrateOlderJob();
    CheckList();
    return TRUE;
}

void CPage_ScheduledTasks::SetupButtons()
{
    // The buttons own the lists they are given.
    m_new.SetImageList(LoadStrip(IDB_SCHEDULE_NEW, 2));
    // This strip has two pictures, so the second one fills the last three places.
    m_new.SetImagelistOrder(0, 1, 1, 1);
    SetButtonSize(m_new, kNewWidth, kNewHeight);
    m_delete.SetImageList(LoadStrip(IDB_SCHEDULE_DELETE, 3));
    // Normal, hot, then the greyed picture the button shows once no task is left to delete.
    m_delete.SetImagelistOrder(0, 1, 1, 2);
    SetButtonSize(m_delete, kDeleteWidth, kDeleteHeight);
    for (CImageButton* pButton : {&m_new, &m_delete}) {
        pButton->SetBorderStyle(CImageButton::BORDER_NONE);
        pButton->SetDrawFocus(FALSE);
    }
    const struct {
        CImageButton* pButton;
        int nImage;
    } kSmall[] = {{&m_folder, kFolderImage}, {&m_close, kCloseImage}};
    for (const auto& small : kSmall) {
        CStandardButtons::ShowItemImage(*small.pButton, small.nImage);
        small.pButton->SetFaceColor(kWhite);
        small.pButton->SetFaceColorHot(kWhite);
        small.pButton->SetBorderStyle(CImageButton::BORDER_FLAT);
    }
    for (CImageButton* pButton : {&m_new, &m_delete, &m_folder, &m_close})
        pButton->SetMouseCursorHand();
}

void CPage_ScheduledTasks::OnSetActive()
{
    CWhitePageDlg::OnSetActive();
    CheckList();
}

// Looks the jobs up anew instead of keeping a count, since tasks can also change outside this
// page, for instance in the folder OnOpenFolder shows.
void CPage_ScheduledTasks::CheckList()
{
    CStringArray jobs;
    GetSchedule().ListJobs(jobs);
    m_delete.EnableWindow(jobs.GetSize() > 0);
}

void CPage_ScheduledTasks::OnNewTask()
{
    // Posted, so the click is fully handled before the container changes the page.
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->PostMessage(WM_GPAGES_SHOWTEMPLATE, 1, IDD_SCHEDULE_JOB);
}

// Item i of the menu gets the command ID_SCHEDULE_TASK_FIRST + i, which OnDeleteTask turns back
// into an index. The caller destroys the menu.
HMENU CPage_ScheduledTasks::BuildTasksMenu(const CStringArray& jobs)
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    // The size of the array includes the terminating null, hence the 1 taken off; this holds only
    // while kJobPrefix is an array and not a pointer.
    const int nPrefix = (int)sizeof(CSchedule::kJobPrefix) - 1;
    const int nEnding = 4;   // ".job"
    for (int i = 0; i < jobs.GetSize(); i++) {
        const CString& strFile = jobs[i];
        // Expects names that carry both the prefix and the ending. With a prefix of 6, a file name
        // of 20 characters shows the 10 from position 6 on.
        CString strText = strFile.Mid(nPrefix, strFile.GetLength() - nPrefix - nEnding);
        ::AppendMenuA(hMenu, MF_STRING, ID_SCHEDULE_TASK_FIRST + i, strText);
    }
    return hMenu;
}

void CPage_ScheduledTasks::OnDeleteTask()
{
    CSchedule& schedule = GetSchedule();
    CStringArray jobs;
    schedule.ListJobs(jobs);
    if (jobs.GetSize() == 0)
        return;
    HMENU hMenu = BuildTasksMenu(jobs);
    if (hMenu == nullptr)
        return;
    CRect button;
    // Gives screen coordinates, as TrackPopupMenu wants them: the menu opens at the button's upper
    // right corner.
    m_delete.GetWindowRect(button);
    // The choice is a question like any other: scripts answer it with the item's command.
    const int nChosen = CPromptLayer::Ask("ScheduledTaskMenu", "Choose the scheduled task to delete", 0, [&] {
        // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed.
        return (int)::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, button.right, button.top, 0, m_hWnd,
                                     nullptr);
    });
    ::DestroyMenu(hMenu);
    const int nIndex = nChosen - ID_SCHEDULE_TASK_FIRST;
    // The answer may come from a script instead of the menu, so the index is checked against the
    // list: ID_SCHEDULE_TASK_FIRST + 2 is the third job, and with two jobs it is turned down.
    if (nChosen == 0 || nIndex < 0 || nIndex >= jobs.GetSize())
        return;
    if (CPromptLayer::MessageBox(LoadText(IDS_SCHEDULE_DELETE_ASK), LoadText(IDS_SCHEDULE_DELETE_CAPTION),
                                 MB_YESNO | MB_ICONEXCLAMATION, m_hWnd) != IDYES)
        return;
    // Takes the name from the array the menu was built from; a new listing could have another
    // order or length.
    schedule.DeleteJob(jobs[nIndex]);
    CheckList();
}

void CPage_ScheduledTasks::OnOpenFolder()
{
    OpenInExplorer(CSchedule::GetTasksFolder());
}

void CPage_ScheduledTasks::OnClose()
{
    CGPropertiesPages* pPages = GetPageContainer(this);
    // Posted, so the button's click handler has returned before the dialog starts to close.
    if (CWnd* pDialog = pPages != nullptr ? pPages->GetParent() : nullptr)
        pDialog->PostMessage(WM_CLOSE);
}
