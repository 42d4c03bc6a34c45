/*
 * Counts seconds down on a one-second window timer and closes the dialog when they run out.
 * SetSeconds has to come before DoModal, because the bar's step is worked out from the total in
 * OnInitDialog. After that each tick lowers the remaining count and, with a message set, ShowText
 * renews the text and moves the bar.
 */
#include "ui/dialogs/CountdownDlg.h"

#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

namespace {

const UINT_PTR kCountdownTimer = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CCountdownDlg, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_COUNTDOWN_START, OnStartNow)
END_MESSAGE_MAP()

CCountdownDlg::CCountdownDlg(CWnd* pParentWnd)
    : CDialog(IDD_COUNTDOWN, pParentWnd), m_nMessageID(0), m_nTotal(10), m_nRemaining(10)
{
}

void CCountdownDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COUNTDOWN_PROGRESS, m_progress);
}

void CCountdownDlg::SetSeconds(int nSeconds)
{
    m_nTotal = nSeconds;
    m_nRemaining = nSeconds;
}

BOOL CCountdownDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDC_COUNTDOWN_START, IDCANCEL});
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    // A step per second and one to begin with; a count of none or less still fills one step.
    m_progress.SetStep(100 / ((m_nTotal > 0 ? m_nTotal : 0) + 1));
    // This first call takes the extra step: with 10 seconds a step is 100 / 11 = 9, so eleven
    // calls reach 99.
    ShowText();
    SetTimer(kCountdownTimer, 1000);
    return TRUE;
}

void CCountdownDlg::ShowText()
{
    if (m_nMessageID == 0)
        return;
    CString strSeconds;
    strSeconds.Format("%d", m_nRemaining > 0 ? m_nRemaining : 0);
    CString strText;
    AfxFormatString1(strText, m_nMessageID, strSeconds);
    SetDlgItemText(IDC_COUNTDOWN_TEXT, strText);
    m_progress.StepIt();
}

// Zero is shown for a full second before the end: a count of 2 shows 2, 1 and 0, and the third
// tick closes the dialog.
void CCountdownDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCountdownTimer)
        return;
    // A count set below zero ends as one that ran out.
    if (m_nRemaining <= 0) {
        KillTimer(kCountdownTimer);
        EndDialog(IDOK);
        return;
    }
    m_nRemaining--;
    ShowText();
}

void CCountdownDlg::OnStartNow()
{
    KillTimer(kCountdownTimer);
    EndDialog(IDOK);
}
