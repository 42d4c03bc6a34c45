#include "ui/dialogs/InsertMediaDlg.h"

#include "foundation/FileUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "resources/ResourceIds.h"

#include <dbt.h>
#include <shlwapi.h>

BEGIN_MESSAGE_MAP(CInsertMediaDlg, CSmallDialog)
    ON_WM_DEVICECHANGE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CInsertMediaDlg::CInsertMediaDlg(CWnd* pParentWnd) : CSmallDialog(IDD_INSERT_MEDIA, pParentWnd), m_bWait(TRUE)
{
}

void CInsertMediaDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INSERT_MEDIA_TEXT, m_strMessage);
}

BOOL CInsertMediaDlg::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    if (!m_strPath.IsEmpty()) {
        char szRoot[MAX_PATH];
        lstrcpynA(szRoot, m_strPath, MAX_PATH);
        ::PathStripToRootA(szRoot);
        m_strPath = szRoot;
    }
    // A drive that holds a medium already lets the person answer at once (the medium may be the
    // one wanted, put in before the question came); an empty drive is awaited.
    ShowButtons(!m_bWait || HasMedium());
    if (GetDlgItem(IDC_INSERT_MEDIA_WAIT) != nullptr)
        GetDlgItem(IDC_INSERT_MEDIA_WAIT)->ShowWindow(m_bWait ? SW_SHOW : SW_HIDE);
    if (m_bWait)
        SetTimer(kButtonsTimer, kButtonsDelayMs);
    return TRUE;
}

void CInsertMediaDlg::ShowButtons(BOOL bShow)
{
    for (int nID : {IDOK, IDCANCEL}) {
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

BOOL CInsertMediaDlg::HasMedium() const
{
    if (m_strPath.IsEmpty())
        return FALSE;
    // An empty drive answers with an error, not with the system's own "insert a disk" box.
    UINT nOldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    BOOL bMedium = ::GetVolumeInformationA(m_strPath, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    ::SetErrorMode(nOldMode);
    return bMedium;
}

BOOL CInsertMediaDlg::ButtonsShown() const
{
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    return pCancel != nullptr && pCancel->IsWindowVisible();
}

void CInsertMediaDlg::OnOK()
{
    if (ButtonsShown())
        CSmallDialog::OnOK();
}

void CInsertMediaDlg::OnCancel()
{
    if (ButtonsShown())
        CSmallDialog::OnCancel();
}

BOOL CInsertMediaDlg::OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
{
    if (!m_bWait || nEventType != DBT_DEVICEARRIVAL || dwData == 0)
        return TRUE;
    // Arrivals of every kind of device come here: only a volume's broadcast has a drive mask.
    const DEV_BROADCAST_HDR* pHeader = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
    if (pHeader->dbch_devicetype != DBT_DEVTYP_VOLUME || pHeader->dbch_size < sizeof(DEV_BROADCAST_VOLUME))
        return TRUE;
    const DEV_BROADCAST_VOLUME* pVolume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(pHeader);
    if ((pVolume->dbcv_flags & DBTF_MEDIA) == 0)
        return TRUE;
    char cDrive = FirstDriveLetter(pVolume->dbcv_unitmask);
    if (cDrive == '\0')
        return TRUE;
    CString strRoot;
    strRoot.Format("%c:\\", cDrive);
    if (strRoot.CompareNoCase(m_strPath) == 0)
        EndDialog(IDOK);
    return TRUE;
}

void CInsertMediaDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kButtonsTimer) {
        KillTimer(kButtonsTimer);
        ShowButtons(TRUE);
    }
    CSmallDialog::OnTimer(nIDEvent);
}

void CInsertMediaDlg::OnDestroy()
{
    KillTimer(kButtonsTimer);
    CSmallDialog::OnDestroy();
}
