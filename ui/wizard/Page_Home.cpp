/*
 * Paints the start page from four bitmaps lengthened by repeated slices, and turns button clicks
 * into work done elsewhere: messages to the main window and the page container, modal dialogs run
 * through CPromptLayer, or direct calls on CVaultraDlg. The kIconButtons table drives the images,
 * tips and anchors of the icon buttons. The bitmaps are loaded in OnInitDialog and freed in
 * OnDestroy, and OnPaint skips a bitmap whose handle is null. Activation clears the job's
 * selection, so a road started from here does not inherit an earlier one.
 */
#include "ui/wizard/Page_Home.h"

#include "classlib/MemDC.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "foundation/AppPaths.h"
#include "foundation/BitmapDrawing.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "mfc/Rect.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/LayoutDlg.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Page_RestoreInfo.h"
#include "ui/wizard/ScheduleDlg.h"
#include "ui/wizard/VaultraDlg.h"
#include "ui/wizard/WizardPages.h"

#include <algorithm>

namespace {

const COLORREF kIconFace = 0xEFE9E4;
const COLORREF kIconFaceHot = 0xCEC8C3;
const char kHomeTourPage[] = "flash\\index.html";

// The painting's measures: the banner's and bottom strip's heights and the slices repeated to
// widen them, the columns' widths and the band repeated to lengthen them.
const int kBannerHeight = 59;
const int kBottomHeight = 18;
// The slice is columns 610 to 649 of the picture, but its copies start at client x 600, so on a
// wider client they cover whatever the picture itself put there.
const int kSliceX = 610;
const int kSliceWidth = 40;
const int kSliceFrom = 600;
const int kRightWidth = 161;
const int kLeftWidth = 128;
const int kBandY = 200;
const int kBandHeight = 100;
// A client coordinate, not a picture row: copies of rows 200 to 299 start at y 400 in the window,
// while the column picture itself is drawn from y 59.
const int kBandFrom = 400;

// One row serves SetupButtons, the tips and the anchors. An icon button also needs its DDX_Control
// and its message map entry, which the table does not supply.
struct IconButton
{
    UINT nID;
    int nImage;
    UINT nTip;   // 0: none
};

const IconButton kIconButtons[] = {
    {IDC_HOME_PREFERENCES, 35, IDS_HOME_TIP_PREFERENCES}, {IDC_HOME_UPDATE, 36, 0},
    {IDC_HOME_TOUR, 5, IDS_HOME_TIP_TOUR},               {IDC_HOME_LAYOUT, 40, IDS_HOME_TIP_LAYOUT},
    {IDC_HOME_TEST, 37, IDS_HOME_TIP_TEST},              {IDC_HOME_JOBS, 3, IDS_HOME_TIP_JOBS},
};

// Loads the bitmap at its own size (0 by 0 without LR_DEFAULTSIZE) as a DIB section, or returns
// null on failure. The caller owns the handle and must free it with DeleteObject.
HBITMAP LoadPicture(UINT nID)
{
    return (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0,
                                 LR_CREATEDIBSECTION);
}

// The part of the picture repeated along x from xFrom to xTo.
void RepeatAcross(HBITMAP hBitmap, HDC hDC, int y, int xSource, int cxSlice, int cy, int xFrom, int xTo)
{
    // The last slice is cut to the space left: from 600 to 730 in steps of 40 the copies stand at
    // 600, 640, 680 and 720, the last one 10 wide. A client no wider than xFrom gets none.
    for (int x = xFrom; x < xTo; x += cxSlice)
        DrawBitmapPart(hBitmap, hDC, x, y, xSource, 0, std::min(cxSlice, xTo - x), cy);
}

// The band of the column picture repeated down from yFrom to yTo.
void RepeatDown(HBITMAP hBitmap, HDC hDC, int x, int cx, int yFrom, int yTo)
{
    // For a client 700 high yTo is 700 - 18 = 682, so the bands start at 400, 500 and 600, and the
    // last is 82 high and stops at the bottom strip.
    for (int y = yFrom; y < yTo; y += kBandHeight)
        DrawBitmapPart(hBitmap, hDC, x, y, 0, kBandY, cx, std::min(kBandHeight, yTo - y));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage_Home, CGPageDlg)
    ON_BN_CLICKED(IDC_HOME_BACKUP, OnBackup)
    ON_BN_CLICKED(IDC_HOME_RESTORE, OnRestore)
    ON_BN_CLICKED(IDC_HOME_SCHEDULE, OnSchedule)
    ON_BN_CLICKED(IDC_HOME_PREFERENCES, OnPreferences)
    ON_BN_CLICKED(IDC_HOME_UPDATE, OnUpdate)
    ON_BN_CLICKED(IDC_HOME_TEST, OnTest)
    ON_BN_CLICKED(IDC_HOME_LAYOUT, OnLayout)
    ON_BN_CLICKED(IDC_HOME_TOUR, OnTour)
    ON_BN_CLICKED(IDC_HOME_JOBS, OnJobs)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_Home::CPage_Home()
    : CGPageDlg(IDD_PAGE_HOME), m_hBanner(nullptr), m_hBottom(nullptr), m_hLeft(nullptr), m_hRight(nullptr)
{
}

CPage_Home::~CPage_Home()
{
    // Covers an object deleted without its window having received WM_DESTROY; after OnDestroy the
    // handles are null and nothing is left to do.
    DeletePictures();
}

// Binds the buttons and exchanges no values, so the UpdateData calls in OnSetActive and
// OnKillActive carry no settings of this page.
void CPage_Home::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HOME_BACKUP, m_backup);
    DDX_Control(pDX, IDC_HOME_RESTORE, m_restore);
    DDX_Control(pDX, IDC_HOME_SCHEDULE, m_schedule);
    DDX_Control(pDX, IDC_HOME_TOUR, m_tour);
    DDX_Control(pDX, IDC_HOME_UPDATE, m_update);
    DDX_Control(pDX, IDC_HOME_PREFERENCES, m_preferences);
    DDX_Control(pDX, IDC_HOME_TEST, m_test);
    DDX_Control(pDX, IDC_HOME_LAYOUT, m_layout);
    DDX_Control(pDX, IDC_HOME_JOBS, m_jobs);
}

BOOL CPage_Home::OnInitDialog()
{
    // Comes first because SetupButtons and the tips below need the button members already attached
    // to their windows by the data exchange.
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    SetupButtons();
    LoadPictures();
    m_tip.Create(this);
    CString strTip;
    strTip.LoadString(IDS_HOME_TIP_BACKUP);
    m_tip.AddToolWithIcon(m_backup.m_hWnd, strTip, IDI_PANEL_BUTTON);
    for (const IconButton& button : kIconButtons) {
        // A row without a tip string, as the update button has, gets no tip.
        if (button.nTip == 0)
            continue;
        strTip.LoadString(button.nTip);
        m_tip.AddToolWithIcon(::GetDlgItem(m_hWnd, (int)button.nID), strTip, IDI_PANEL_BUTTON);
    }
    // The three large buttons keep their place at the left, while the icon buttons follow the
    // right edge as the page is widened.
    for (UINT nID : {IDC_HOME_BACKUP, IDC_HOME_RESTORE, IDC_HOME_SCHEDULE})
        AddAnchor(nID, CResizableLayout::kTopLeft);
    for (const IconButton& button : kIconButtons)
        AddAnchor(button.nID, CResizableLayout::kTopRight);
    m_update.ShowWindow(SW_SHOW);
    return TRUE;
}

void CPage_Home::SetupButtons()
{
    m_backup.SetImage(IDB_HOME_BACKUP, IDB_HOME_BACKUP_HOT);
    m_restore.SetImage(IDB_HOME_RESTORE, IDB_HOME_RESTORE_HOT);
    m_schedule.SetImage(IDB_HOME_SCHEDULE, IDB_HOME_SCHEDULE_HOT);
    for (CImageButton* pButton : {&m_backup, &m_restore, &m_schedule}) {
        pButton->SetBorderStyle(CImageButton::BORDER_NONE);
        pButton->SetMouseCursorHand();
    }
    for (const IconButton& button : kIconButtons) {
        // FromHandlePermanent finds only an object already attached to the window and makes no
        // temporary wrapper. A control that is missing from the template, or not bound in
        // DoDataExchange, gives null and is left without the look.
        CImageButton* pButton = dynamic_cast<CImageButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, (int)button.nID)));
        if (pButton == nullptr)
            continue;
        CStandardButtons::ShowItemImage(*pButton, button.nImage);
        pButton->SetFaceColor(kIconFace);
        pButton->SetFaceColorHot(kIconFaceHot);
        pButton->SetBorderStyle(CImageButton::BORDER_FLAT);
        pButton->SetMouseCursorHand();
    }
}

void CPage_Home::LoadPictures()
{
    // Frees an earlier set first, so that loading again does not leak its handles.
    DeletePictures();
    m_hBanner = LoadPicture(IDB_HOME_BANNER);
    m_hBottom = LoadPicture(IDB_HOME_BOTTOM);
    m_hLeft = LoadPicture(IDB_HOME_LEFT);
    m_hRight = LoadPicture(IDB_HOME_RIGHT);
}

// Each handle becomes null even when DeleteObject fails, so a later call neither deletes it twice
// nor logs it again. That is what lets LoadPictures, OnDestroy and the destructor all call this.
void CPage_Home::DeletePictures()
{
    for (HBITMAP* phBitmap : {&m_hBanner, &m_hBottom, &m_hLeft, &m_hRight}) {
        if (*phBitmap != nullptr && !::DeleteObject(*phBitmap))
            LogPrintf("Fail to delete GDI Object,Lock Object");
        *phBitmap = nullptr;
    }
}

void CPage_Home::OnDestroy()
{
    DeletePictures();
    CGPageDlg::OnDestroy();
}

void CPage_Home::OnSetActive()
{
    CGPageDlg::OnSetActive();
    StopMyFilesSizeScan();
    GetCurrentJob().ResetSelection();
    // A backup opened on the restore page is not kept open behind the home page.
    if (CPage_RestoreInfo* pInfo = dynamic_cast<CPage_RestoreInfo*>(FindSiblingPage(this, IDD_PAGE_RESTORE_INFO)))
        pInfo->LetGoOfBackup();
    UpdateData(FALSE);
}

BOOL CPage_Home::OnKillActive()
{
    UpdateData(TRUE);
    return TRUE;
}

BOOL CPage_Home::PreTranslateMessage(MSG* pMsg)
{
    // The tip sees the buttons' mouse messages only through this relay, made before they are
    // dispatched. The handle test covers messages that arrive before OnInitDialog has created the
    // tip.
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST && m_tip.GetSafeHwnd() != nullptr)
        m_tip.RelayEvent(pMsg);
    return CGPageDlg::PreTranslateMessage(pMsg);
}

// SendMessage returns only after the main window has handled the command, so a dialog opened by it
// has been closed by then. Without a main window the click does nothing.
void CPage_Home::SendToMain(UINT nID)
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, nID);
}

// Works in the same two steps as OnRestore: the main window gets WM_MAIN_SHOW_SUMMARY, with 1 here
// and 0 there, and then the container is asked for a page by its template id. The layout decides
// which settings page begins the backup road.
void CPage_Home::OnBackup()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_MAIN_SHOW_SUMMARY, 0, 1);
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IsEasyLayout() ? IDD_PAGE_EASY_SETTINGS : IDD_PAGE_PROJECT_SETTINGS);
}

void CPage_Home::OnRestore()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_MAIN_SHOW_SUMMARY, 0, 0);
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_RESTORE_INFO);
}

void CPage_Home::OnSchedule()
{
    // The dialog object lives inside the callback, so it is built only when CPromptLayer runs it,
    // and its result goes back as the callback's int.
    CPromptLayer::Ask("Schedule", "Schedule a backup job", IDCANCEL, [this] {
        CScheduleDlg dlg(this);
        return (int)dlg.DoModal();
    });
}

void CPage_Home::OnPreferences()
{
    SendToMain(ID_MAIN_PREFERENCES);
}

void CPage_Home::OnUpdate()
{
    SendToMain(ID_MAIN_CHECK_UPDATE);
}

void CPage_Home::OnTest()
{
    SendToMain(ID_MAIN_TEST_BACKUP);
}

void CPage_Home::OnLayout()
{
    // The dialog's result is not used. The setting is compared before and after, so confirming the
    // same layout leaves the page alone, and only a changed one makes the main window show the
    // home page anew.
    const int nLayout = GetGlobals().m_settings.m_nLayout;
    CPromptLayer::Ask("Layout", "Choose the layout", IDCANCEL, [this] {
        CLayoutDlg dlg(this);
        return (int)dlg.DoModal();
    });
    if (GetGlobals().m_settings.m_nLayout == nLayout)
        return;
    if (CVaultraDlg* pMain = dynamic_cast<CVaultraDlg*>(AfxGetMainWnd()))
        pMain->ShowHomePage();
}

void CPage_Home::OnTour()
{
    CHtmlPageSource::OpenAddress(GetAppFilePath(kHomeTourPage), ::GetAncestor(m_hWnd, GA_ROOT));
}

HMENU CPage_Home::BuildJobsMenu(const CStringArray& names)
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    // The command id carries the index: names[3] gets ID_HOME_JOB_FIRST + 3, and OnJobs subtracts
    // the base again to find the name.
    for (int i = 0; i < names.GetSize(); i++)
        ::AppendMenuA(hMenu, MF_STRING, ID_HOME_JOB_FIRST + i, names[i]);
    if (names.GetSize() == 0) {
        CString strNone;
        strNone.LoadString(IDS_HOME_NO_JOBS);
        ::AppendMenuA(hMenu, MF_STRING | MF_GRAYED, 0, strNone);
    }
    return hMenu;
}

void CPage_Home::OnJobs()
{
    CStringArray names;
    ListJobNames(names);
    HMENU hMenu = BuildJobsMenu(names);
    if (hMenu == nullptr)
        return;
    CRect button;
    m_jobs.GetWindowRect(button);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND; 0 means
    // that the menu was dismissed. The menu opens at the button's top right corner.
    const UINT nChosen = (UINT)::TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                button.right, button.top, 0, m_hWnd, nullptr);
    ::DestroyMenu(hMenu);
    // With a first id of 5200, command 5203 gives index 3. The index is looked up in the same
    // array the menu was built from, so it still names the job the user saw.
    const int nIndex = (int)nChosen - ID_HOME_JOB_FIRST;
    if (nChosen == 0 || nIndex < 0 || nIndex >= names.GetSize())
        return;
    if (CVaultraDlg* pMain = dynamic_cast<CVaultraDlg*>(AfxGetMainWnd()))
        pMain->RunJob(names[nIndex]);
}

BOOL CPage_Home::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because OnPaint fills the whole client area; erasing it
    // here as well would make the page flicker.
    return TRUE;
}

// The background is filled first and the pictures are laid over it, so the order matters where
// they overlap. The right column is placed from the right edge: a client 900 wide puts it at x =
// 900 - 161 = 739.
void CPage_Home::OnPaint()
{
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    const int cx = client.Width();
    const int cy = client.Height();
    dc.FillSolidRect(client, kPageBackground);
    HDC hDC = dc.m_hDC;
    if (m_hBanner != nullptr) {
        DrawBitmap(m_hBanner, hDC, 0, 0);
        RepeatAcross(m_hBanner, hDC, 0, kSliceX, kSliceWidth, kBannerHeight, kSliceFrom, cx);
    }
    if (m_hBottom != nullptr) {
        DrawBitmap(m_hBottom, hDC, 0, cy - kBottomHeight);
        RepeatAcross(m_hBottom, hDC, cy - kBottomHeight, kSliceX, kSliceWidth, kBottomHeight, kSliceFrom, cx);
    }
    if (m_hRight != nullptr) {
        DrawBitmap(m_hRight, hDC, cx - kRightWidth, kBannerHeight);
        RepeatDown(m_hRight, hDC, cx - kRightWidth, kRightWidth, kBandFrom, cy - kBottomHeight);
    }
    if (m_hLeft != nullptr) {
        DrawBitmap(m_hLeft, hDC, 0, kBannerHeight);
        RepeatDown(m_hLeft, hDC, 0, kLeftWidth, kBandFrom, cy - kBottomHeight);
    }
}
