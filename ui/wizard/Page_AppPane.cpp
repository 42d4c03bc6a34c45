/*
 * Gives the pages beside the programs list a caption panel, a plain background and an optional
 * help button. OnInitDialog builds the panel, OnSize moves it and asks for a repaint, and OnPaint
 * draws the whole client area in one go. The restore page options decide whether help is offered,
 * and both the setup and the click handler consult them.
 */
#include "ui/wizard/Page_AppPane.h"

#include "classlib/MemDC.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/RestorePageOptions.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_AppPane, CGPageDlg)
    ON_BN_CLICKED(IDC_APPLIST_HELP, OnHelp)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPage_AppPane::CPage_AppPane(UINT nIDTemplate, LPCSTR pszHelpPane)
    : CGPageDlg(nIDTemplate), m_pszHelpPane(pszHelpPane), m_bInitialised(FALSE)
{
}

BOOL CPage_AppPane::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    BOOL bHelp = GetRestorePageOptions().bHelp;
    // With help switched off, 0 is passed in place of the button's ID, so the panel is set up
    // without one.
    SetupSectionPanel(m_caption, this, IDC_APPLIST_CAPTION, IDS_APPS_CAPTION, bHelp ? IDC_APPLIST_HELP : 0);
    AddAnchor(IDC_APPLIST_CAPTION, CSize(0, 0), CSize(100, 0));
    ApplyRestorePageOptions(*this, IDC_APPLIST_HELP);
    // Set last, because WM_SIZE can arrive while the dialog is still being created, before the
    // caption panel is ready to be placed.
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_AppPane::OnHelp()
{
    if (!GetRestorePageOptions().bHelp)
        return;
    ShowHelpTip(this, IDC_APPLIST_HELP, m_pszHelpPane);
}

BOOL CPage_AppPane::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows that the background is done. OnPaint covers the whole client area, so
    // erasing first would only cause flicker.
    return TRUE;
}

void CPage_AppPane::OnPaint()
{
    CPaintDC paint(this);
    // Declared after paint and so destroyed before it, while the window's device context still
    // exists.
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kPageBackground);
    m_caption.Draw(&dc);
}

void CPage_AppPane::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && m_bInitialised) {
        PlaceSectionPanel(m_caption, this, IDC_APPLIST_CAPTION);
        // The panel's width depends on the page's, so the whole page is repainted; FALSE asks for
        // no erasing.
        Invalidate(FALSE);
    }
}
