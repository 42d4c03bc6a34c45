/*
 * Erases a disc through a DVD writer control that works by events. OnInitDialog creates the
 * control and lists the drives, OnDriveChanged turns the chosen line into m_nSelectedDrive or -1,
 * and OnErase starts the work and returns. The end arrives later as event 11 in OnEraseDone, which
 * closes the dialog. Between the two, m_bErasing and the disabled inputs keep the user from
 * leaving or starting again.
 */
#include "ui/dialogs/EraseDiscDlg.h"

#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/Rect.h"
#include "resources/ResourceIds.h"
#include "transfer/DiscErrorTexts.h"

namespace {

const char kNoMedia[] = "No Media Loaded.";
const char kNotRewritable[] = "The current media is not Re-Writable.";
const long kSenseNotErased = 1036;
const COLORREF kBusyRed = RGB(200, 0, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CEraseDiscDlg, CDialog)
    ON_BN_CLICKED(IDC_ERASE_START, OnErase)
    ON_CBN_SELCHANGE(IDC_ERASE_DRIVES, OnDriveChanged)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CEraseDiscDlg, CDialog)
    ON_EVENT(CDVDWriterPro::kControlId, 10, OnEraseProgress)
    ON_EVENT(CDVDWriterPro::kControlId, 11, OnEraseDone)
END_EVENTSINK_MAP()

CEraseDiscDlg::CEraseDiscDlg(CWnd* pParentWnd)
    : CDialog(IDD_ERASE_DISC, pParentWnd), m_nEraseMode(0), m_nChosenLine(-1), m_nSelectedDrive(-1),
      m_busy(CLabel::FONT_BOLD), m_bErasing(FALSE)
{
    // The indicator blinks while it is shown.
    m_busy.SetBlinkTextColors(kBusyRed, LabelSysColor(COLOR_BTNTEXT));
    m_busy.EnableTextBlink(TRUE);
}

// m_nEraseMode is the position in the radio group that starts at IDC_ERASE_QUICK, and
// m_nChosenLine is a line of the list, not a drive number.
void CEraseDiscDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ERASE_DRIVES, m_drives);
    DDX_Control(pDX, IDC_ERASE_BUSY, m_busy);
    DDX_Radio(pDX, IDC_ERASE_QUICK, m_nEraseMode);
    DDX_CBIndex(pDX, IDC_ERASE_DRIVES, m_nChosenLine);
}

BOOL CEraseDiscDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // If the control cannot be created, the list stays empty and the branch for an empty list
    // below disables Erase.
    if (m_dvd.Create(WS_CHILD, CRect(0, 0, 0, 0), this, CDVDWriterPro::kControlId)) {
        if (!m_dvd.InitDrives(FALSE))
            AfxMessageBox("Drives Cannot be initialized...Contact support!", MB_OK);
        for (long i = 0; i < m_dvd.GetDriveCount(); i++) {
            CString strName = m_dvd.GetDriveName(i);
            if (!m_dvd.CanEraseDrive(i))
                continue;
            int nLine = m_drives.AddString(strName + ": " + m_dvd.GetDriveInfo26(i) + " " + m_dvd.GetDriveInfo25(i));
            m_drives.SetItemData(nLine, (DWORD_PTR)i);
            m_driveNames.Add(strName);
        }
    }
    if (m_drives.GetCount() > 0) {
        // SetCurSel sends no CBN_SELCHANGE, so the handler has to be called here to check the
        // first drive.
        m_drives.SetCurSel(0);
        OnDriveChanged();
    } else {
        GetDlgItem(IDC_ERASE_START)->EnableWindow(FALSE);
    }
    return TRUE;
}

void CEraseDiscDlg::OnDriveChanged()
{
    UpdateData(TRUE);
    ShowReason("");
    long nDrive = m_nChosenLine >= 0 ? (long)m_drives.GetItemData(m_nChosenLine) : -1;
    if (nDrive < 0 || !m_dvd.SelectDrive(nDrive)) {
        m_nSelectedDrive = -1;
        GetDlgItem(IDC_ERASE_START)->EnableWindow(FALSE);
        return;
    }
    m_nSelectedDrive = nDrive;
    // The media type is asked for after SelectDrive, since the call names no drive itself.
    long nMedia = m_dvd.GetMediaType();
    if (nMedia == CDVDWriterPro::mediaNone) {
        m_nSelectedDrive = -1;
        ShowReason(kNoMedia);
    } else if (!CDVDWriterPro::IsRewritable(nMedia)) {
        m_nSelectedDrive = -1;
        ShowReason(kNotRewritable);
    }
    if (m_nSelectedDrive >= 0 && !m_dvd.CanEraseDrive(m_nSelectedDrive))
        m_nSelectedDrive = -1;
    GetDlgItem(IDC_ERASE_START)->EnableWindow(m_nSelectedDrive >= 0);
}

void CEraseDiscDlg::OnErase()
{
    UpdateData(TRUE);
    // The disc may have been changed since the drive was picked, so drive and disc are checked
    // again before anything is erased.
    OnDriveChanged();
    if (m_nSelectedDrive < 0)
        return;
    // The argument is TRUE for a quick erase (mode 0) and FALSE for a full one (mode 1).
    if (!m_dvd.EraseDisc(m_nEraseMode == 0)) {
        // Nothing is erasing: the user must be able to try again or leave.
        CString strText = CDiscErrorTexts::DeviceError(kSenseNotErased);
        LogPrintf("Erase disc: %s", (LPCSTR)strText);
        AfxMessageBox(strText, MB_OK);
        return;
    }
    m_bErasing = TRUE;
    EnableInputs(FALSE);
    m_busy.ShowWindow(SW_SHOW);
    // The wait cursor is held in a member because it must outlast this handler; a local one would
    // end on return, while the disc is still being erased.
    m_pWait.reset(new CWaitCursor);
}

BOOL CEraseDiscDlg::OnEraseProgress(short)
{
    return TRUE;
}

BOOL CEraseDiscDlg::OnEraseDone()
{
    UpdateData(TRUE);
    m_pWait.reset();
    m_dvd.MoveTray(FALSE);
    CString strText;
    strText.LoadString(IDS_DISC_ERASED);
    AfxMessageBox(strText, MB_OK);
    // Posted rather than called, so the control's event has returned before the dialog, and the
    // control with it, is closed.
    PostMessage(WM_COMMAND, IDOK);
    return TRUE;
}

void CEraseDiscDlg::OnCancel()
{
    if (!m_bErasing)
        CDialog::OnCancel();
}

void CEraseDiscDlg::EnableInputs(BOOL bEnable)
{
    static const int kInputs[] = {IDC_ERASE_START, IDCANCEL, IDC_ERASE_DRIVES, IDC_ERASE_QUICK, IDC_ERASE_FULL};
    for (int nId : kInputs)
        GetDlgItem(nId)->EnableWindow(bEnable);
}

void CEraseDiscDlg::ShowReason(LPCSTR pszReason)
{
    SetDlgItemText(IDC_ERASE_REASON, pszReason);
}
