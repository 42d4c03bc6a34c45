/*
 * Refreshes the shared schedule record, then builds the container of pages that edit it, so the
 * stored values are in place before a page is made. Painting fills the client area with the page
 * colour and lays the header picture over it.
 */
#include "ui/wizard/ScheduleDlg.h"

#include "foundation/BitmapDrawing.h"
#include "mfc/PaintDC.h"
#include "mfc/Rect.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_ScheduleAccount.h"
#include "ui/wizard/Page_ScheduleJob.h"
#include "ui/wizard/Page_ScheduleName.h"
#include "ui/wizard/Page_ScheduledTasks.h"
#include "ui/wizard/Schedule.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CScheduleDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CScheduleDlg::CScheduleDlg(CWnd* pParentWnd) : CDialog(IDD_SCHEDULE, pParentWnd) {}

BOOL CScheduleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSchedule& schedule = GetSchedule();
    // Load does not touch fields that are not stored, such as the comment, so without Reset the
    // last dialog's entries would stay.
    schedule.Reset();
    schedule.Load();
    if (!CreateNestedPages(m_pages, this, IDC_SCHEDULE_PAGES))
        return TRUE;
    CString strNext, strBack;
    strNext.LoadString(IDS_WIZARD_NEXT);
    strBack.LoadString(IDS_WIZARD_BACK);
    m_pages.SetTextNext(strNext);
    m_pages.SetTextPrevious(strBack);
    m_pages.InsertPage(IDD_SCHEDULE_TASKS, new CPage_ScheduledTasks, GPAGE_HIDEBAR);
    m_pages.InsertPage(IDD_SCHEDULE_JOB, new CPage_ScheduleJob, GPAGE_SHOWBAR);
    m_pages.InsertPage(IDD_SCHEDULE_NAME, new CPage_ScheduleName, GPAGE_SHOWBAR);
    m_pages.InsertPage(IDD_SCHEDULE_ACCOUNT, new CPage_ScheduleAccount, GPAGE_HIDEBAR);
    m_pages.SetPage(0);
    m_pages.ReCalcLayout();
    return TRUE;
}

BOOL CScheduleDlg::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CScheduleDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kPageBackground);
    DrawBitmapResource(IDB_SCHEDULE_HEADER, dc.m_hDC, 0, 0);
}
