/*
 * Helpers shared by the wizard pages: they find the container and sibling pages through the window
 * tree, set or post page switches there, and build and place the controls pages have in common. No
 * pointer to a container is kept; each lookup starts again from the page's parent window, and a
 * failed one gives NULL or does nothing. SetPageTargets only arms the bar's next step, while
 * PostShowPage causes a switch itself.
 */
#include "ui/wizard/WizardPages.h"

#include "classlib/ImageButton.h"
#include "controls/CaptionPanel.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/RunOptions.h"
#include "engine/SummaryWindow.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/Rect.h"
#include "mfc/WinApp.h"
#include "platform/XHelpTip.h"
#include "resources/ResourceIds.h"

namespace {

const int kHelpTipWidth = 300;
const int kHelpTipHeight = 200;
const COLORREF kCaptionText = 0x373737;
// COLORREF is 0x00BBGGRR, so this value is red 0x7B, green 0x9A, blue 0xCE: a blue, not a brown.
const COLORREF kCaptionLine = 0xCE9A7B;
const COLORREF kCaptionGradientStart = 0xFFF3EF;

// Gives the control's place in the page's client coordinates. rect is written only when the
// control exists.
BOOL GetControlRect(CWnd* pPage, UINT nID, CRect& rect)
{
    HWND hControl = pPage != nullptr ? ::GetDlgItem(pPage->GetSafeHwnd(), (int)nID) : nullptr;
    if (hControl == nullptr)
        return FALSE;
    ::GetWindowRect(hControl, &rect);
    // GetWindowRect answers in screen coordinates, while a child window is created and moved in
    // its parent's client coordinates.
    pPage->ScreenToClient(rect);
    return TRUE;
}

}  // namespace

CGPropertiesPages* GetPageContainer(CWnd* pPage)
{
    HWND hParent = pPage != nullptr ? ::GetParent(pPage->GetSafeHwnd()) : nullptr;
    // FromHandlePermanent finds only windows that already have a C++ object and makes no temporary
    // one; the cast then turns a parent of another class into NULL.
    return hParent != nullptr ? dynamic_cast<CGPropertiesPages*>(CWnd::FromHandlePermanent(hParent)) : nullptr;
}

void SetPageTargets(CWnd* pPage, UINT nNext, UINT nBack)
{
    CGPropertiesPages* pPages = GetPageContainer(pPage);
    if (pPages == nullptr)
        return;
    pPages->SetBtnNextPage(nNext);
    pPages->SetBtnPrivousPage(nBack);
}

void SetDataPageTargets(CWnd* pPage)
{
    if (IsEasyLayout())
        SetPageTargets(pPage, IDD_PAGE_BACKUP_PROGRESS, IDD_PAGE_EASY_SETTINGS);
    else
        SetPageTargets(pPage, IDD_PAGE_BACKUP_SETTINGS, IDD_PAGE_MEDIA_TYPE);
}

void PostShowPage(CWnd* pPage, UINT nTemplate)
{
    CGPropertiesPages* pPages = GetPageContainer(pPage);
    // The sender is the page current at posting time, read here and not when the message arrives,
    // so the container can tell whether the switch has been overtaken.
    if (pPages != nullptr)
        pPages->PostMessage(WM_GPAGES_SHOWTEMPLATE, GPAGES_FROM(pPages->GetCurrentPageDlg()), (LPARAM)nTemplate);
}

CGPageDlg* FindSiblingPage(CWnd* pPage, UINT nTemplate)
{
    CGPropertiesPages* pPages = GetPageContainer(pPage);
    HWND hPage = pPages != nullptr ? pPages->GetPageDlgHandle(nTemplate) : nullptr;
    return hPage != nullptr ? dynamic_cast<CGPageDlg*>(CWnd::FromHandlePermanent(hPage)) : nullptr;
}

BOOL CreateJumpButton(CImageButton& button, CWnd* pPage, UINT nID, const RECT& rect, UINT nImageID)
{
    if (!button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, pPage, nID))
        return FALSE;
    button.SetImage(nImageID);
    button.SetBorderStyle(CImageButton::BORDER_NONE);
    button.SetDrawFocus(FALSE);
    button.SetMouseCursorHand();
    return TRUE;
}

BOOL IsEasyLayout()
{
    return GetGlobals().m_settings.m_nLayout == 1;
}

void RefreshSummaryWindow()
{
    // The cast gives NULL both without a main window and with one of another class.
    CSummaryWindow* pSummary = dynamic_cast<CSummaryWindow*>(AfxGetMainWnd());
    if (pSummary != nullptr)
        pSummary->RefreshSummary();
}

void SaveJobOfUser(BOOL bTicks)
{
    if (GetRunOptions().bUnattended)
        return;
    // The short circuit sets the order: the ticks are saved only when bTicks is set and the job
    // itself was saved.
    if (!SaveCurrentJob() || (bTicks && !GetBackupManager().SaveSelection()))
        LogPrintf("Failed to save the job %s", (LPCSTR)GetCurrentJob().m_strName);
}

BOOL CreateNestedPages(CGPropertiesPages& pages, CWnd* pPage, UINT nFrameID)
{
    CRect rect;
    GetControlRect(pPage, nFrameID, rect);
    pages.SetBtnColors(kPageButtonFace, kPageButtonHot);
    if (!pages.Create(pPage, rect, kPagesId, kPagesStyle)) {
        LogPrintf("Fail To Create GProperities");
        return FALSE;
    }
    pages.SetControlColorBg(kNestedBackground);
    pages.SetControlVisible(FALSE);
    return TRUE;
}

void MoveOverControl(CWnd& wnd, CWnd* pPage, UINT nFrameID)
{
    CRect rect;
    if (wnd.GetSafeHwnd() != nullptr && GetControlRect(pPage, nFrameID, rect))
        wnd.MoveWindow(rect);
}

void SetupSectionPanel(CCaptionPanel& panel, CWnd* pPage, UINT nFrameID, UINT nTextID, UINT nButtonID)
{
    panel.SetColors(kCaptionText, kCaptionLine, kPageBackground);
    panel.SetGradientColors(kCaptionGradientStart, kPageBackground);
    panel.LoadText(nTextID);
    // The panel gets its rectangle before its button is set up; PlaceSectionPanel keeps the same
    // order.
    panel.SetRectFromDlgItem(nFrameID, pPage);
    panel.SetupButton(nButtonID, pPage, TRUE);
}

// Repeats only the placing; colours and caption stay as SetupSectionPanel left them.
void PlaceSectionPanel(CCaptionPanel& panel, CWnd* pPage, UINT nFrameID)
{
    panel.SetRectFromDlgItem(nFrameID, pPage);
    panel.PlaceButton();
}

void ShowHelpTip(CWnd* pPage, UINT nButtonID, LPCSTR pszPane)
{
    HWND hButton = ::GetDlgItem(pPage->GetSafeHwnd(), (int)nButtonID);
    if (hButton == nullptr)
        return;
    // Left in screen coordinates, unlike the result of GetControlRect, because the tip is placed
    // on the screen and not inside the page.
    CRect rcButton;
    ::GetWindowRect(hButton, &rcButton);
    // A local object: the tip lasts only while StartModelLoob runs, so that call has to hold until
    // the user dismisses it.
    CXHelpTip tip;
    if (!tip.Create(pPage, rcButton.left, rcButton.top, kHelpTipWidth, kHelpTipHeight, rcButton.Width(),
                    rcButton.Height(), TRUE))
        return;
    tip.SetHtmlPage(GetAppFilePath("Helvar.dll"), pszPane);
    tip.StartModelLoob();
}
