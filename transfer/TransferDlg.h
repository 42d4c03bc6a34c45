// CTransferDlg: what the FTP transfer and the HTTP download dialogs share: a status line, a file
// and server line, a progress bar, rate and time lines, a looping clip and a Cancel button,
// shown from the job that works on its own thread. Runs on the user-interface thread.
//
// Cancel (or the close box) asks the job to stop and waits for its end; a job that has not ended
// a few seconds later is left to end by itself, and the dialog closes with IDCANCEL.
#pragma once

#include "mfc/Dialog.h"
#include "transfer/TransferJob.h"

class CTransferDlg : public CDialog
{
public:
    CTransferDlg(UINT nIDTemplate, const TransferTexts& texts, CWnd* pParent);
    ~CTransferDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Starts the job, which the dialog keeps; FALSE when its worker cannot be made.
    BOOL StartJob(CTransferJob* pJob);
    // Shows a failure in a message box (through the prompt layer) and ends with IDCANCEL.
    void FailAtStart(const CString& strText);
    void SetFileLine(const CString& strText);

    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnTransferDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTransferView(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    const TransferTexts& m_texts;
    BOOL m_bAbort;
    BOOL m_bFinished;
    BOOL m_bLeftBehind;   // the dialog closed without its cancelled job
    CTransferJob* m_pJob;
};
