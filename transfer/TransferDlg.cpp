#include "transfer/TransferDlg.h"

#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

namespace {

const UINT_PTR kGraceTimer = 1;
// How long a cancelled job may take to end before the dialog closes without it.
const UINT kGraceMs = 3000;
// How long the dialog waits, as it is destroyed, for a job that has reported its end.
const DWORD kEndWaitMs = 10000;

}  // namespace

CTransferDlg::CTransferDlg(UINT nIDTemplate, const TransferTexts& texts, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_texts(texts), m_bAbort(FALSE), m_bFinished(FALSE), m_bLeftBehind(FALSE), m_pJob(nullptr)
{
}

CTransferDlg::~CTransferDlg()
{
    if (m_pJob != nullptr)
        m_pJob->Release();
}

BEGIN_MESSAGE_MAP(CTransferDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_TRANSFER_DONE, OnTransferDone)
    ON_MESSAGE(WM_TRANSFER_VIEW, OnTransferView)
END_MESSAGE_MAP()

BOOL CTransferDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_TRANSFER_PROGRESS, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessage(IDC_TRANSFER_ANIMATE, ACM_OPENA, (WPARAM)AfxFindResourceHandle(MAKEINTRESOURCEA(IDR_TRANSFER_AVI), "AVI"),
                       (LPARAM)MAKEINTRESOURCEA(IDR_TRANSFER_AVI));
    return TRUE;
}

BOOL CTransferDlg::StartJob(CTransferJob* pJob)
{
    m_pJob = pJob;
    return m_pJob->Start(m_hWnd);
}

void CTransferDlg::FailAtStart(const CString& strText)
{
    CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
    m_bFinished = TRUE;
    EndDialog(IDCANCEL);
}

void CTransferDlg::SetFileLine(const CString& strText)
{
    SetDlgItemText(IDC_TRANSFER_FILE, strText);
}

void CTransferDlg::OnCancel()
{
    if (m_bFinished || m_pJob == nullptr) {
        CDialog::OnCancel();
        return;
    }
    if (m_bAbort)
        return;
    m_bAbort = TRUE;
    m_pJob->Abort();
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->EnableWindow(FALSE);
    CString strText;
    strText.LoadString(m_texts.nCancelling);
    SetDlgItemText(IDC_TRANSFER_STATUS, strText);
    SetTimer(kGraceTimer, kGraceMs, nullptr);
}

void CTransferDlg::OnClose()
{
    OnCancel();
}

void CTransferDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kGraceTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kGraceTimer);
    if (m_bFinished)
        return;
    // The worker is stuck in a call that its closed handles did not end: it finishes alone.
    m_bFinished = TRUE;
    m_bLeftBehind = TRUE;
    SendDlgItemMessage(IDC_TRANSFER_ANIMATE, ACM_STOP);
    EndDialog(IDCANCEL);
}

LRESULT CTransferDlg::OnTransferDone(WPARAM wParam, LPARAM)
{
    if (m_bFinished)
        return 0;
    m_bFinished = TRUE;
    KillTimer(kGraceTimer);
    SendDlgItemMessage(IDC_TRANSFER_ANIMATE, ACM_STOP);
    if (m_bAbort || wParam == TRANSFER_CANCELLED) {
        EndDialog(IDCANCEL);
    } else if (wParam == TRANSFER_DONE) {
        EndDialog(IDOK);
    } else {
        CString strError = m_pJob->GetErrorText();
        if (!strError.IsEmpty())
            CPromptLayer::MessageBox(strError, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
        EndDialog(IDCANCEL);
    }
    return 0;
}

LRESULT CTransferDlg::OnTransferView(WPARAM, LPARAM)
{
    if (m_pJob == nullptr)
        return 0;
    CTransferJob::View view = m_pJob->TakeView();
    if ((view.nChanged & CTransferJob::View::status) && !m_bAbort)
        SetDlgItemText(IDC_TRANSFER_STATUS, view.strStatus);
    if (view.nChanged & CTransferJob::View::range)
        SendDlgItemMessage(IDC_TRANSFER_PROGRESS, PBM_SETRANGE32, 0, view.nRangeMax);
    if (view.nChanged & CTransferJob::View::position)
        SendDlgItemMessage(IDC_TRANSFER_PROGRESS, PBM_SETPOS, (WPARAM)view.nPosition);
    if (view.nChanged & CTransferJob::View::title)
        SetWindowText(view.strTitle);
    if (view.nChanged & CTransferJob::View::rate)
        SetDlgItemText(IDC_TRANSFER_RATE, view.strRate);
    if (view.nChanged & CTransferJob::View::time)
        SetDlgItemText(IDC_TRANSFER_TIME, view.strTime);
    if ((view.nChanged & CTransferJob::View::play) && !m_bFinished)
        SendDlgItemMessage(IDC_TRANSFER_ANIMATE, ACM_PLAY, (WPARAM)-1, MAKELPARAM(0, 0xFFFF));
    return 0;
}

void CTransferDlg::OnDestroy()
{
    KillTimer(kGraceTimer);
    // A job that reported its end is about to return; one left behind after Cancel is not
    // waited for; one still at work when the window goes (its owner closed it) is stopped first.
    if (m_pJob != nullptr && !m_bLeftBehind) {
        if (!m_bFinished) {
            m_pJob->Abort();
            m_pJob->WaitForEnd(kGraceMs);
        } else {
            m_pJob->WaitForEnd(kEndWaitMs);
        }
    }
    CDialog::OnDestroy();
}
