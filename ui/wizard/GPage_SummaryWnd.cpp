/*
 * Draws the job summary strip and runs its collapse button. Each paint of the expanded strip
 * builds its texts afresh from the current job, so a changed job needs no more than Repaint. A
 * click switches the button's images and sends a message to the main window; this code resets
 * m_wCollapsed in Create and otherwise only reads it.
 */
#include "ui/wizard/GPage_SummaryWnd.h"

#include "classlib/MemDC.h"
#include "engine/CurrentJob.h"
#include "foundation/BitmapDrawing.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "mfc/PaintDC.h"
#include "mfc/Rect.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"

#include <shlwapi.h>

#include <vector>

namespace {

const COLORREF kBackground = 0xF0F0F0;
const int kButtonWidth = 51;
const int kButtonHeight = 6;
const int kBandPictureOffset = 38;
const int kPathMargin = 60;

CString SummaryText(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}

// The strip's images of one state: the bitmap holds four side by side, magenta is clear.
HIMAGELIST MakeButtonImages(UINT nBitmapID)
{
    // A null result, here or from ImageList_Create, tells ShowButtonState to leave the button's
    // present images in place.
    HBITMAP hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID));
    if (hBitmap == nullptr)
        return nullptr;
    BITMAP info = {};
    ::GetObjectA(hBitmap, sizeof(info), &info);
    // The image width comes from the bitmap: one 200 pixels wide gives four images of 50.
    HIMAGELIST hImages = ImageList_Create(info.bmWidth / 4, info.bmHeight, ILC_COLOR24 | ILC_MASK, 4, 0);
    if (hImages != nullptr)
        ImageList_AddMasked(hImages, hBitmap, 0xFF00FF);
    ::DeleteObject(hBitmap);
    return hImages;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGPage_SummaryWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CGPage_SummaryWnd::kButtonId, OnCollapseButton)
END_MESSAGE_MAP()

CGPage_SummaryWnd::CGPage_SummaryWnd() : m_wCollapsed(0), m_nButtonBitmap(0)
{
}

CGPage_SummaryWnd::~CGPage_SummaryWnd()
{
    // Destroying the window here, while the members still exist, lets OnDestroy and the child
    // button go down with a whole object.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CGPage_SummaryWnd::Create(CWnd* pParent, const RECT& rect, DWORD dwStyle)
{
    LogPrintf("Enter CGPage_SummaryWnd::Create");
    // The class has no background brush, so Windows erases nothing and OnPaint has to cover the
    // whole client area.
    LPCSTR pszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    if (!CWnd::Create(pszClass, "", dwStyle, rect, pParent, kWindowId))
        return FALSE;
    m_wCollapsed = 0;
    CRect client;
    GetClientRect(client);
    const CRect button(client.Width() / 2 - 26, 0, client.Width() / 2 + 25, kButtonHeight);
    if (m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button, this, kButtonId)) {
        m_button.SetMouseCursorHand();
        m_button.SetBorderStyle(CImageButton::BORDER_NONE);
        ShowButtonState(FALSE);
    } else {
        LogPrintf("Fail to create My Media library close button");
    }
    m_titleFont.SetFont(14, FW_BOLD, FALSE, FALSE, "Arial");
    m_bodyFont.SetFont(12, FW_NORMAL, FALSE, FALSE, "Arial");
    LogPrintf("Exit CGPage_SummaryWnd::Create");
    return TRUE;
}

void CGPage_SummaryWnd::Repaint()
{
    // Only marks the strip as dirty. The texts are built later in OnPaint on the window's own
    // thread, and several calls before that end in one paint.
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGPage_SummaryWnd::ShowButtonState(BOOL bCollapsed)
{
    // Recorded before the button is tested, so GetButtonBitmap reports the state even when there
    // is no button.
    m_nButtonBitmap = bCollapsed ? IDB_SUMMARY_EXPAND : IDB_SUMMARY_COLLAPSE;
    if (m_button.GetSafeHwnd() == nullptr)
        return;
    // The button owns the list it is given and frees the one before.
    HIMAGELIST hImages = MakeButtonImages(m_nButtonBitmap);
    if (hImages != nullptr) {
        m_button.SetImageList(hImages);
        m_button.SetImagelistOrder(0, 1, 2, 3);
    }
    m_button.Invalidate();
}

void CGPage_SummaryWnd::OnCollapseButton()
{
    CWnd* pMain = AfxGetMainWnd();
    // The flag still holds the state before the click: 1 makes bExpand TRUE, so the images for the
    // expanded state are shown and WM_USER + 0x70 is sent; 0 leads to WM_USER + 0x6F.
    const BOOL bExpand = m_wCollapsed != 0;
    ShowButtonState(!bExpand);
    if (pMain != nullptr)
        pMain->SendMessage(bExpand ? WM_USER + 0x70 : WM_USER + 0x6F);
}

void CGPage_SummaryWnd::OnSize(UINT, int cx, int)
{
    // WM_SIZE already arrives while the window is being created, before the button exists. Later
    // the button stays centred: a width of 400 puts it from 175 to 225.
    if (m_button.GetSafeHwnd() != nullptr)
        m_button.MoveWindow(CRect(cx / 2 - 25, 0, cx / 2 + 25, kButtonHeight));
}

void CGPage_SummaryWnd::OnDestroy()
{
    CWnd::OnDestroy();
}

void CGPage_SummaryWnd::OnPaint()
{
    CPaintDC paint(this);
    // Declared after paint and so destroyed before it, while the paint context it was built on is
    // still valid.
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kBackground);
    HBITMAP hBand = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_SUMMARY_BAND));
    if (hBand != nullptr) {
        BITMAP info = {};
        ::GetObjectA(hBand, sizeof(info), &info);
        TileBitmapX(hBand, dc.m_hDC, CRect(0, 0, client.Width(), info.bmHeight), info.bmWidth);
        ::DeleteObject(hBand);
    }
    DrawBitmapResource(IDB_SUMMARY_BUTTON_BACK, dc.m_hDC, client.Width() / 2 - kBandPictureOffset, 0);
    // A collapsed strip shows just the background pictures, and its texts are not even gathered.
    if (m_wCollapsed == 0)
        PaintBody(dc, client);
}

CString CGPage_SummaryWnd::DestinationLine(CDC& dc, int nWidth) const
{
    CCurrentJob& job = GetCurrentJob();
    switch (job.m_nMediaKind) {
    case CProjectData::mediaFolder: {
        if (job.GetDestinationChoice() == 1)
            return CString();
        CString strPath = job.GetOwnBackupPath();
        // PathCompactPathA expects room for MAX_PATH characters and shortens in place, so it works
        // on a copy with at least that much space. The path gets half the strip less kPathMargin:
        // 240 pixels at a width of 600. At a width of 100 the result would be -10, which as a UINT
        // would be a huge width, hence the floor of 0.
        std::vector<char> buffer((size_t)strPath.GetLength() + MAX_PATH + 1, '\0');
        lstrcpynA(buffer.data(), strPath, (int)buffer.size());
        ::PathCompactPathA(dc.m_hDC, buffer.data(), (UINT)std::max(0, nWidth / 2 - kPathMargin));
        return SummaryText(IDS_SUMMARY_BACKUP_FILE) + buffer.data();
    }
    case CProjectData::mediaRemovable:
        return SummaryText(IDS_SUMMARY_REMOVABLE) + job.GetRemovableDrive();
    case CProjectData::mediaDisc: {
        // The size the person chose for each disc, or else the room of the disc in the drive.
        CString strSize = job.GetDiscSizeText();
        if (!job.m_bCustomSplit && job.m_uDiscRoom != 0)
            strSize = FormatFileSize(job.m_uDiscRoom);
        CString strLine;
        strLine.Format("%s, Size per Disk %s", (LPCSTR)SummaryText(IDS_SUMMARY_DISC), (LPCSTR)strSize);
        return strLine;
    }
    default:
        return CString();
    }
}

void CGPage_SummaryWnd::GetLines(CDC& dc, int nWidth, CString strLeft[3], CString strRight[3]) const
{
    CCurrentJob& job = GetCurrentJob();
    strLeft[0] = SummaryText(IDS_SUMMARY_JOB) + job.m_strName;
    strLeft[1] = SummaryText(IDS_REPORT_MEDIA_KIND) + " " + job.GetDestinationKindText();
    strLeft[2] = DestinationLine(dc, nWidth);

    // Once the size check has gathered the files of the selection, its figures are the run's.
    ULONGLONG uSize = job.GetSummary().GetTotalSize();
    DWORD nCount = job.GetSummary().GetTotalCount();
    ULONGLONG uChecked = 0;
    DWORD nChecked = 0;
    // Size and count are replaced together, so the two lines always describe the same set of
    // files.
    if (job.GetSummary().GetCheckedTotals(uChecked, nChecked)) {
        uSize = uChecked;
        nCount = nChecked;
    }
    const CString strNone = SummaryText(IDS_SUMMARY_NOTHING);
    strRight[0] = SummaryText(IDS_SUMMARY_SELECTION);
    // Format takes untyped arguments, so each CString needs the cast to LPCSTR. The temporaries
    // live until the end of the statement, which keeps the pointers valid during the call.
    strRight[1].Format("%s %s", (LPCSTR)SummaryText(IDS_SUMMARY_SIZE),
                       uSize == 0 ? (LPCSTR)strNone : (LPCSTR)FormatFileSize(uSize));
    if (uSize == 0)
        strRight[2].Format("%s %s", (LPCSTR)SummaryText(IDS_SUMMARY_ITEMS), (LPCSTR)strNone);
    else
        strRight[2].Format("%s %d", (LPCSTR)SummaryText(IDS_SUMMARY_ITEMS), (int)nCount);
}

void CGPage_SummaryWnd::PaintBody(CDC& dc, const CRect& client)
{
    const int nWidth = client.Width();
    const int nHalf = nWidth / 2;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));

    // The previous font is remembered and selected again at the end, so dc is not left holding a
    // font owned by this window.
    CFont* pOld = dc.SelectObject(m_titleFont.GetFont());
    CRect title(2, 0, nWidth, 13);
    dc.DrawText(SummaryText(IDS_SUMMARY_TITLE), title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    // Must be selected before GetLines, because the backup path is shortened by measuring it in
    // the font dc holds at that moment.
    dc.SelectObject(m_bodyFont.GetFont());
    // DT_NOPREFIX keeps an ampersand in a job name or path visible instead of underlining the next
    // letter.
    const UINT nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    // Four edges bound three rows: the first runs from 16 to 27 and the last from 38 to 50, where
    // the expanded strip ends.
    const int lines[4] = {16, 27, 38, 50};
    CString strLeft[3];
    CString strRight[3];
    GetLines(dc, nWidth, strLeft, strRight);

    for (int i = 0; i < 3; i++) {
        CRect left(2, lines[i], nHalf, lines[i + 1]);
        dc.DrawText(strLeft[i], left, nFormat);
        // The first right-hand row is the heading and starts at the middle; the rows below it are
        // indented by 8, so at a width of 400 they start at 208 instead of 200.
        CRect right(i == 0 ? nHalf : nHalf + 8, lines[i], nWidth, lines[i + 1]);
        dc.DrawText(strRight[i], right, nFormat);
    }
    dc.SelectObject(pOld);
}
