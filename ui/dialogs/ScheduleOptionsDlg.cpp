/*
 * Ties five check boxes to an array by position: the box at index i of the table shows and sets
 * m_nOptions[i].
 */
#include "ui/dialogs/ScheduleOptionsDlg.h"

#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

namespace {

// The check of SC_A1 ... SC_A5.
const int kOptionChecks[CScheduleOptionsDlg::kOptionCount] = {
    IDC_SCHEDULE_BATTERIES, IDC_SCHEDULE_SHOW_LOG, IDC_SCHEDULE_VALIDATE, IDC_SCHEDULE_WAKE, IDC_SCHEDULE_END_PROGRAM,
};

}  // namespace

// Until the opener copies its own values in, the third and fifth options are on.
CScheduleOptionsDlg::CScheduleOptionsDlg(CWnd* pParentWnd)
    : CSmallDialog(IDD_SCHEDULE_OPTIONS, pParentWnd), m_nOptions{0, 0, 1, 0, 1}
{
}

void CScheduleOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    for (int i = 0; i < kOptionCount; ++i)
        DDX_Check(pDX, kOptionChecks[i], m_nOptions[i]);
}
