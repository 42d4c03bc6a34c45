// CCurrentJob: the room at the job's destination, measured on the disc writer for a disc.
#include "engine/CurrentJob.h"

#include "engine/DiscServices.h"
#include "engine/DiskSpace.h"
#include "mfc/PromptLayer.h"

#include <memory>

namespace {

ULONGLONG WholeBytes(double dBytes)
{
    return dBytes > 0 ? (ULONGLONG)dBytes : 0;
}

}  // namespace

void CCurrentJob::ForgetMeasuredDisc()
{
    m_nMeasuredDrive = -1;
    m_uMeasuredCapacity = 0;
    m_bDvdMedium = FALSE;
    m_strMeasuredDriveName.Empty();
}

ULONGLONG CCurrentJob::GetDestinationFreeSpace()
{
    if (m_nMediaKind != mediaDisc || m_bDiscIsFolder)
        return GetDiskFreeSpaceMB(GetDestinationFolder());
    return MeasureDisc();
}

ULONGLONG CCurrentJob::MeasureDisc()
{
    CDiscServices& services = GetDiscServices();
    if (m_uMeasuredCapacity == 0 || m_nMeasuredDrive != m_nDiscDrive) {
        m_uMeasuredCapacity = 0;
        std::unique_ptr<CDvdWriterControl> pDvd(services.CreateDvdWriter(GetWriterParentWindow()));
        if (!pDvd) {
            CPromptLayer::MessageBox("Failed to create DVD Object", nullptr, MB_OK | MB_ICONSTOP);
            return 0;
        }
        if (!pDvd->InitDrives()) {
            CPromptLayer::MessageBox("Drives Cannot be initialized...Contact support!", nullptr, MB_OK | MB_ICONSTOP);
            return 0;
        }
        if (!pDvd->OpenDrive(m_nDiscDrive)) {
            CPromptLayer::MessageBox("Drives Cannot be Opened...Contact support!", nullptr, MB_OK | MB_ICONSTOP);
            m_nDiscDrive = -1;
            return 0;
        }
        m_strMeasuredDriveName = pDvd->GetDriveName(m_nDiscDrive);
        m_bDvdMedium = IsDvdMediaType(pDvd->GetMediaType());
        ULONGLONG uFree = WholeBytes(pDvd->GetFreeCapacity(1));
        if (uFree != 0) {
            m_uMeasuredCapacity = uFree;
            m_nMeasuredDrive = m_nDiscDrive;
        }
    }
    if (m_uMeasuredCapacity == 0) {
        // A disc the system offers as a writable folder is written like a folder.
        ULONGLONG uFolderFree = GetDiskFreeSpaceMB(GetDestinationFolder());
        if (uFolderFree != 0) {
            m_bDiscIsFolder = TRUE;
            return uFolderFree;
        }
    }
    // A DVD's room is the DVD control's; a CD's is asked of the CD control, on the same drive.
    if (m_bDvdMedium)
        return m_uMeasuredCapacity;
    std::unique_ptr<CCdWriterControl> pCd(services.CreateCdWriter(GetWriterParentWindow()));
    if (!pCd) {
        CPromptLayer::MessageBox("Failed to create CDWriterXP", nullptr, MB_OK | MB_ICONSTOP);
        return 0;
    }
    for (int i = 0; i < pCd->GetDriveCount(); ++i) {
        if (pCd->GetDriveName(i) == m_strMeasuredDriveName && pCd->SelectDrive(i))
            return WholeBytes(pCd->GetFreeCapacity());
    }
    return 0;
}
