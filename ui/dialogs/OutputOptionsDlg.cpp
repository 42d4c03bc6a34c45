/*
 * Edits copies of five values of the current job: the constructor takes them, data exchange moves
 * them between members and controls, and OnOK writes them back once the exchange has passed. Which
 * controls are enabled is worked out separately from the buttons' own state, when the dialog opens
 * and after each click.
 */
#include "ui/dialogs/OutputOptionsDlg.h"

#include "engine/CurrentJob.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

BEGIN_MESSAGE_MAP(COutputOptionsDlg, CSmallDialog)
    ON_BN_CLICKED(IDC_OUTPUT_PURGE_OFF, OnChoiceClicked)
    ON_BN_CLICKED(IDC_OUTPUT_PURGE_KEEP, OnChoiceClicked)
    ON_BN_CLICKED(IDC_OUTPUT_PURGE_AGE, OnChoiceClicked)
    ON_BN_CLICKED(IDC_OUTPUT_DATE_STAMP, OnChoiceClicked)
    ON_NOTIFY(UDN_DELTAPOS, IDC_OUTPUT_KEEP_SPIN, OnSpinDelta)
    ON_NOTIFY(UDN_DELTAPOS, IDC_OUTPUT_DAYS_SPIN, OnSpinDelta)
END_MESSAGE_MAP()

COutputOptionsDlg::COutputOptionsDlg(CWnd* pParentWnd) : CSmallDialog(IDD_OUTPUT_OPTIONS, pParentWnd)
{
    const CCurrentJob& job = GetCurrentJob();
    m_nDateFormat = job.m_nDateFormat;
    m_nDays = job.m_nPurgeDays;
    m_nKeep = job.m_nPurgeKeep;
    m_nChoice = job.m_nPurgeMode;
    m_bDateStamp = job.m_bDateStamp ? 1 : 0;
    // A job file is read unchecked: a value outside the choices shows, and keeps, the first.
    if (m_nChoice < 0 || m_nChoice > 2)
        m_nChoice = 0;
    // Only the two choices are corrected here, as both serve as an index into controls; the two
    // numbers are left to the range checks at OK.
    if (m_nDateFormat < 0 || m_nDateFormat > 7)
        m_nDateFormat = 0;
}

void COutputOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_OUTPUT_DATE_FORMAT, m_nDateFormat);
    DDX_Text(pDX, IDC_OUTPUT_DAYS, m_nDays);
    // Each range check follows the exchange of its own control, so a refusal puts the focus back
    // on that edit. Both numbers are checked whatever the choice, even while their edits are
    // disabled.
    DDV_MinMaxInt(pDX, m_nDays, 1, 60);
    DDX_Text(pDX, IDC_OUTPUT_KEEP, m_nKeep);
    DDV_MinMaxInt(pDX, m_nKeep, 1, 30);
    DDX_Radio(pDX, IDC_OUTPUT_PURGE_OFF, m_nChoice);
    DDX_Check(pDX, IDC_OUTPUT_DATE_STAMP, m_bDateStamp);
}

BOOL COutputOptionsDlg::OnInitDialog()
{
    // The combo needs its lines before the base class runs the exchange: an index cannot be
    // selected in an empty list.
    GetCurrentJob().FillDateFormatCombo(::GetDlgItem(m_hWnd, IDC_OUTPUT_DATE_FORMAT));
    SendDlgItemMessage(IDC_OUTPUT_KEEP_SPIN, UDM_SETBUDDY, (WPARAM)::GetDlgItem(m_hWnd, IDC_OUTPUT_KEEP));
    SendDlgItemMessage(IDC_OUTPUT_KEEP_SPIN, UDM_SETRANGE32, 1, 30);
    SendDlgItemMessage(IDC_OUTPUT_DAYS_SPIN, UDM_SETBUDDY, (WPARAM)::GetDlgItem(m_hWnd, IDC_OUTPUT_DAYS));
    // Further than OK takes: OK refuses what lies past 60.
    SendDlgItemMessage(IDC_OUTPUT_DAYS_SPIN, UDM_SETRANGE32, 1, 90);
    CSmallDialog::OnInitDialog();
    // The positions come after the ranges, because a spin control limits a position to the range
    // it has at that moment.
    SendDlgItemMessage(IDC_OUTPUT_KEEP_SPIN, UDM_SETPOS32, 0, m_nKeep);
    SendDlgItemMessage(IDC_OUTPUT_DAYS_SPIN, UDM_SETPOS32, 0, m_nDays);
    EnableByChoice();
    return TRUE;
}

void COutputOptionsDlg::OnChoiceClicked()
{
    EnableByChoice();
}

void COutputOptionsDlg::EnableByChoice()
{
    // Read from the buttons alone: the numbers are checked by OK, not at every click.
    BOOL bSwitch = IsDlgButtonChecked(IDC_OUTPUT_DATE_STAMP) == BST_CHECKED;
    // This counts on the three buttons having consecutive ids: the age button gives 2. With none
    // checked the call returns 0, and the difference matches neither 1 nor 2.
    int nChoice = GetCheckedRadioButton(IDC_OUTPUT_PURGE_OFF, IDC_OUTPUT_PURGE_AGE) - IDC_OUTPUT_PURGE_OFF;
    auto enable = [this](int nID, BOOL bEnable) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    };
    for (int nID : {IDC_OUTPUT_DATE_FORMAT, IDC_OUTPUT_PURGE_OFF, IDC_OUTPUT_PURGE_KEEP, IDC_OUTPUT_PURGE_AGE,
                    IDC_OUTPUT_FORMAT_LABEL, IDC_OUTPUT_PURGE_GROUP})
        enable(nID, bSwitch);
    // Without the date both are false, so neither number can be edited whichever button is still
    // checked.
    BOOL bKeep = bSwitch && nChoice == 1;
    BOOL bAge = bSwitch && nChoice == 2;
    enable(IDC_OUTPUT_KEEP, bKeep);
    enable(IDC_OUTPUT_KEEP_SPIN, bKeep);
    enable(IDC_OUTPUT_DAYS, bAge);
    enable(IDC_OUTPUT_DAYS_SPIN, bAge);
}

// A result of 0 lets the spin control carry out the change; any other value would block it.
void COutputOptionsDlg::OnSpinDelta(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void COutputOptionsDlg::OnOK()
{
    // On a refusal the dialog stays open and the job is untouched, since the writes below come
    // only after every check.
    if (!UpdateData(TRUE))
        return;
    CCurrentJob& job = GetCurrentJob();
    job.m_nDateFormat = m_nDateFormat;
    job.m_nPurgeDays = m_nDays;
    job.m_nPurgeKeep = m_nKeep;
    job.m_nPurgeMode = m_nChoice;
    job.m_bDateStamp = m_bDateStamp != 0;
    EndDialog(IDOK);
}
