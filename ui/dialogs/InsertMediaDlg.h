// CInsertMediaDlg: asks for the next disk or disc of a backup over several media. While it waits
// (the default) it closes with IDOK as soon as Windows reports a medium arriving in the awaited
// drive; OK and Cancel show at once when the drive holds a medium already, else after 25 seconds.
// Without the wait the buttons show at once and arrivals are ignored. Runs on the thread that
// needs the medium.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CInsertMediaDlg : public CSmallDialog
{
public:
    explicit CInsertMediaDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Nothing while the buttons are hidden: only the medium ends the wait then.
    void OnOK() override;
    void OnCancel() override;

    CString m_strMessage;
    // Any path on the awaited drive; cut to its root ("A:\") when the dialog starts.
    CString m_strPath;
    BOOL m_bWait;

    static const UINT_PTR kButtonsTimer = 0;
    static const UINT kButtonsDelayMs = 25000;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowButtons(BOOL bShow);
    // The awaited drive can be read: a medium is in it.
    BOOL HasMedium() const;
    BOOL ButtonsShown() const;
};
