// CEraseDiscDlg: erases a rewritable CD or DVD in a drive the user picks, through the DVD writer
// control (hidden, 1016). The drives listed are those that can erase; the Erase button follows the
// disc in the chosen drive, and a line says why it is disabled. While the disc is erased every
// input is disabled; the dialog ends with IDOK, the tray open, once the control reports the end.
// Runs on the user-interface thread; the control's events arrive as calls of the handlers.
#pragma once

#include "controls/ColorLabel.h"
#include "mfc/ComboBox.h"
#include "mfc/Dialog.h"
#include "mfc/EventSink.h"
#include "mfc/StringArray.h"
#include "mfc/WaitCursor.h"
#include "transfer/DVDWriterPro.h"

#include <memory>

class CEraseDiscDlg : public CDialog
{
public:
    explicit CEraseDiscDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Cancel and the close box; nothing while the disc is being erased.
    void OnCancel() override;

    int m_nEraseMode;          // 0 quick (the first button), 1 full
    int m_nChosenLine;         // in the drive list; -1 for none
    int m_nSelectedDrive;      // the drive to erase; -1 when none is usable
    CStringArray m_driveNames; // of the listed drives, in list order

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnErase();
    // The chosen drive and its disc decide whether Erase can be clicked.
    afx_msg virtual void OnDriveChanged();
    DECLARE_MESSAGE_MAP()

    BOOL OnEraseProgress(short nPercent);
    BOOL OnEraseDone();
    DECLARE_EVENTSINK_MAP()

private:
    void EnableInputs(BOOL bEnable);
    void ShowReason(LPCSTR pszReason);

    CComboBox m_drives;
    CColorLabel m_busy;
    CDVDWriterPro m_dvd;
    BOOL m_bErasing;
    std::unique_ptr<CWaitCursor> m_pWait;
};
