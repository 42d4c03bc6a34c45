// CCountdownDlg: a few seconds before an automatic action starts. It shows a message with the
// seconds left and a bar that fills once a second, and ends by itself with IDOK when the time is up
// (or at once on its start button); Escape or Cancel end it with IDCANCEL. It asks nothing, so an
// unattended run passes it after its seconds. User-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "mfc/ProgressCtrl.h"
#include "ui/dialogs/StandardButtons.h"

class CCountdownDlg : public CDialog
{
public:
    explicit CCountdownDlg(CWnd* pParentWnd = nullptr);

    // Sets the total and the remaining seconds; 0 or less ends on the first tick.
    void SetSeconds(int nSeconds);
    int GetRemainingSeconds() const { return m_nRemaining; }

    BOOL OnInitDialog() override;

    CString m_strCaption;   // empty: the template's caption stays
    UINT m_nMessageID;      // a string with "%1" for the seconds; 0: no text

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnStartNow();
    DECLARE_MESSAGE_MAP()

private:
    void ShowText();

    int m_nTotal;
    int m_nRemaining;
    CProgressCtrl m_progress;
    CStandardButtons m_buttons;
};
