/*
 * Fills a combo box with the removable drives found when the page is created and keeps the choice
 * in step with the current job, which holds both the drive and its line number. Activation turns
 * the job's number into a selection. A change of line or leaving the page writes the choice back
 * through StoreDrive.
 */
#include "ui/wizard/Page_MediaRemovable.h"

#include "engine/CurrentJob.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_MediaRemovable, CWhitePageDlg)
    ON_CBN_SELCHANGE(IDC_MREMOVABLE_DRIVES, OnDriveChanged)
END_MESSAGE_MAP()

CPage_MediaRemovable::CPage_MediaRemovable() : CWhitePageDlg(IDD_PAGE_MEDIA_REMOVABLE), m_nDrive(-1)
{
}

void CPage_MediaRemovable::DoDataExchange(CDataExchange* pDX)
{
    CWhitePageDlg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_MREMOVABLE_DRIVES, m_nDrive);
}

BOOL CPage_MediaRemovable::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    m_drives.Enumerate();
    for (INT_PTR i = 0; i < m_drives.m_removableDrives.GetSize(); ++i)
        SendDlgItemMessage(IDC_MREMOVABLE_DRIVES, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_drives.m_removableDrives[i]);
    m_nDrive = m_drives.m_removableDrives.GetSize() > 0 ? 0 : -1;
    UpdateData(FALSE);
    return TRUE;
}

void CPage_MediaRemovable::OnSetActive()
{
    CCurrentJob& job = GetCurrentJob();
    int nCount = (int)m_drives.m_removableDrives.GetSize();
    int nIndex = job.GetRemovableDriveIndex();
    m_nDrive = nIndex >= 0 && nIndex < nCount ? nIndex : 0;
    if (m_nDrive < nCount)
        job.SetRemovableDrive(m_drives.m_removableDrives[m_nDrive]);
    else
        m_nDrive = -1;
    UpdateData(FALSE);
}

void CPage_MediaRemovable::StoreDrive()
{
    UpdateData(TRUE);
    if (m_nDrive < 0 || m_nDrive >= m_drives.m_removableDrives.GetSize())
        return;
    CCurrentJob& job = GetCurrentJob();
    job.SetRemovableDrive(m_drives.m_removableDrives[m_nDrive]);
    job.SetRemovableDriveIndex(m_nDrive);
}

void CPage_MediaRemovable::OnDriveChanged()
{
    StoreDrive();
    RefreshSummaryWindow();
}

BOOL CPage_MediaRemovable::OnKillActive()
{
    // The media type page sets this word on its first activation.
    if (GetCurrentJob().GetSelectionWord(CCurrentJob::wordMediaPageSeen))
        StoreDrive();
    return TRUE;
}
