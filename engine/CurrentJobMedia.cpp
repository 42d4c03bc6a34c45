// CCurrentJob: the room at the job's destination, measured on the disc writer for a disc.
#include "engine/CurrentJob.h"

#include "engine/DiscServices.h"
#include "engine/DiskSpace.h"
#include "mfc/PromptLayer.h"

#include <memory>

namespace {

const int kNoMedium = 254;
// A drive that has just closed its tray takes a while to read the disc.
const DWORD kDiscArrivalMs = 8000;
const DWORD kDiscPollMs = 250;
// Less room than this is a full disc: not even a part's headers would fit.
const ULONGLONG kLeastDiscRoom = 65536;

ULONGLONG WholeBytes(double dBytes)
{
    return dBytes > 0 ? (ULONGLONG)dBytes : 0;
}

// Loads the disc on the tray as a writer's software does: the tray closed, then the disc awaited.
// The medium's kind, kNoMedium when none came.
int LoadDisc(CDvdWriterControl& dvd)
{
    dvd.MoveTray(TRUE);
    int nMediaType = dvd.GetMediaType();
    for (DWORD dwWaited = 0; nMediaType == kNoMedium && dwWaited < kDiscArrivalMs; dwWaited += kDiscPollMs) {
        ::Sleep(kDiscPollMs);
        nMediaType = dvd.GetMediaType();
    }
    return nMediaType;
}

// The system's own free space of a CD-ROM drive is not the room on the disc (a folder standing
// for the drive shows the room of the disk it lies on): only another drive is taken as a folder.
BOOL IsCdRomDrive(const CString& strFolder)
{
    CString strRoot = GetPathRoot(strFolder);
    return !strRoot.IsEmpty() && ::GetDriveTypeA(strRoot) == DRIVE_CDROM;
}

}  // namespace

void CCurrentJob::ForgetMeasuredDisc()
{
    m_nMeasuredDrive = -1;
    m_uMeasuredCapacity = 0;
    m_bDvdMedium = FALSE;
    m_strMeasuredDriveName.Empty();
    m_nDiscState = discReady;
}

void CCurrentJob::EjectDisc()
{
    std::unique_ptr<CDvdWriterControl> pDvd(GetDiscServices().CreateDvdWriter(GetWriterParentWindow()));
    if (pDvd && pDvd->InitDrives() && pDvd->OpenDrive(m_nDiscDrive))
        pDvd->MoveTray(FALSE);
    ForgetMeasuredDisc();
}

ULONGLONG CCurrentJob::GetDestinationFreeSpace()
{
    if (m_nMediaKind != mediaDisc || m_bDiscIsFolder)
        return GetDiskFreeSpaceMB(GetDestinationFolder());
    m_uDiscRoom = MeasureDisc();
    return m_uDiscRoom;
}

BOOL CCurrentJob::IsDestinationReachable() const
{
    return m_nMediaKind == mediaDisc || IsPathRootReachable(GetDestinationFolder());
}

ULONGLONG CCurrentJob::MeasureDisc()
{
    if (m_uMeasuredCapacity == 0 || m_nMeasuredDrive != m_nDiscDrive)
        m_nDiscState = MeasureWriterDrive();
    if (m_nDiscState == discMissing || m_nDiscState == discNoWriter)
        return 0;
    if (m_uMeasuredCapacity == 0) {
        // A disc the system offers as a writable folder is written like a folder.
        ULONGLONG uFolderFree = IsCdRomDrive(GetDestinationFolder()) ? 0 : GetDiskFreeSpaceMB(GetDestinationFolder());
        if (uFolderFree != 0) {
            m_bDiscIsFolder = TRUE;
            m_nDiscState = discReady;
            return uFolderFree;
        }
    }
    // A DVD's room is the DVD control's; a CD's is asked of the CD control, on the same drive.
    ULONGLONG uFree = m_bDvdMedium ? m_uMeasuredCapacity : MeasureCd();
    if (uFree < kLeastDiscRoom)
        m_nDiscState = discFull;
    return uFree;
}

CCurrentJob::DiscState CCurrentJob::MeasureWriterDrive()
{
    m_uMeasuredCapacity = 0;
    std::unique_ptr<CDvdWriterControl> pDvd(GetDiscServices().CreateDvdWriter(GetWriterParentWindow()));
    if (!pDvd) {
        CPromptLayer::MessageBox("Failed to create DVD Object", nullptr, MB_OK | MB_ICONSTOP);
        return discNoWriter;
    }
    if (!pDvd->InitDrives()) {
        CPromptLayer::MessageBox("Drives Cannot be initialized...Contact support!", nullptr, MB_OK | MB_ICONSTOP);
        return discNoWriter;
    }
    if (!pDvd->OpenDrive(m_nDiscDrive)) {
        CPromptLayer::MessageBox("Drives Cannot be Opened...Contact support!", nullptr, MB_OK | MB_ICONSTOP);
        m_nDiscDrive = -1;
        return discNoWriter;
    }
    m_strMeasuredDriveName = pDvd->GetDriveName(m_nDiscDrive);
    int nMediaType = LoadDisc(*pDvd);
    if (nMediaType == kNoMedium)
        return discMissing;
    m_bDvdMedium = IsDvdMediaType(nMediaType);
    ULONGLONG uFree = WholeBytes(pDvd->GetFreeCapacity(1));
    if (uFree != 0) {
        m_uMeasuredCapacity = uFree;
        m_nMeasuredDrive = m_nDiscDrive;
    }
    return discReady;
}

ULONGLONG CCurrentJob::MeasureCd()
{
    std::unique_ptr<CCdWriterControl> pCd(GetDiscServices().CreateCdWriter(GetWriterParentWindow()));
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
