/*
 * Gives progress pages their common frame and paints it without flicker. OnInitDialog prepares the
 * background, the header band and the caption panel, OnSize puts the panel back in place, and
 * OnPaint draws both over the whole client area. A derived page calls this OnInitDialog first and
 * sets m_bInitialised when its own controls exist.
 */
#include "ui/wizard/Page_RunProgress.h"

#include "classlib/GPropertiesPages.h"
#include "classlib/MemDC.h"
#include "classlib/ProgressCtrlXEX.h"
#include "mfc/PaintDC.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/MainMenuState.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_RunProgress, CGPageDlg)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPage_RunProgress::CPage_RunProgress(UINT nIDTemplate, UINT nCaptionID, UINT nCaptionTextID, UINT nHeaderBitmapID)
    : CGPageDlg(nIDTemplate), m_bInitialised(FALSE), m_nCaptionID(nCaptionID), m_nCaptionTextID(nCaptionTextID),
      m_nHeaderBitmapID(nHeaderBitmapID)
{
}

BOOL CPage_RunProgress::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    // Runs the derived page's DoDataExchange, so its bars are attached to their windows before its
    // own OnInitDialog uses them.
    UpdateData(FALSE);
    m_header.Load(m_nHeaderBitmapID);
    SetupSectionPanel(m_caption, this, m_nCaptionID, m_nCaptionTextID, 0);
    return TRUE;
}

void CPage_RunProgress::SetUpBar(CProgressCtrlXEX& bar)
{
    bar.SetRange(0ULL, 100ULL);
    bar.SetPos(0ULL);
    bar.m_clrTextOnBar = RGB(255, 255, 255);
    bar.m_clrGradient = {kPageButtonFace, 0xCEB59B};
    bar.m_clrBk = kNestedBackground;
    bar.SetTextFormat("%d%%", PBS_X_PERCENT);
}

void CPage_RunProgress::OnHome()
{
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, (LPARAM)IDD_PAGE_HOME);
}

void CPage_RunProgress::OnExit()
{
    ExitProgram();
}

void CPage_RunProgress::ExitProgram()
{
    EnableMainMenu(TRUE);
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, kExitCommand, 0);
}

void CPage_RunProgress::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    // A size message can arrive while the dialog is still being built, before the caption panel is
    // set up.
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    PlaceSectionPanel(m_caption, this, m_nCaptionID);
    // The header is drawn to the client's width, so a new size needs the whole page painted again.
    Invalidate(FALSE);
}

BOOL CPage_RunProgress::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPage_RunProgress::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Declared after the paint context, so it is destroyed first, while that context still exists.
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    m_caption.Draw(&dc);
    m_header.Draw(&dc, client.right);
}
