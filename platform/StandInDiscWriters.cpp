#include "platform/StandInDiscWriters.h"

#include "mfc/ControlFactory.h"
#include "mfc/SingleLock.h"
#include "platform/StandInCDWriter.h"
#include "platform/StandInDVDWriter.h"
#include "platform/StandInTrayWatch.h"

#include <stdlib.h>

const CLSID CLSID_DVDWriterControl = {0xD74B49A9, 0xA604, 0x431C, {0xB9, 0x48, 0xB3, 0x5C, 0x16, 0x4D, 0xFD, 0xE0}};
const CLSID CLSID_CDWriterControl = {0x87C8091C, 0xA3D9, 0x4532, {0x89, 0x84, 0xE1, 0xFB, 0x6D, 0x23, 0xBB, 0x81}};

namespace {

const ULONGLONG kDvdCapacity = 4700372992ull;
// The most a CD holds (99 minutes): a larger disc is a DVD.
const ULONGLONG kLargestCd = 900000000ull;
// Set for a program started by a test that has a stack of blank discs: the bytes each holds, a
// rewritable CD's room or a rewritable DVD's of any size in place of the 4.7 GB DVD.
const char kDiscBytesVariable[] = "ZELVO_STANDIN_DISC_BYTES";

}  // namespace

CStandInDiscWriters& CStandInDiscWriters::Get()
{
    static CStandInDiscWriters s_writers;
    return s_writers;
}

// The event starts signalled, meaning not held, so writes run through unless SetHold(TRUE) is
// called first.
CStandInDiscWriters::CStandInDiscWriters() : m_hReleased(::CreateEventA(nullptr, TRUE, TRUE, nullptr))
{
    UseSystemDrives();
}

CStandInDiscWriters::~CStandInDiscWriters()
{
    ::CloseHandle(m_hReleased);
}

void CStandInDiscWriters::Register()
{
    CControlFactory::Register(CLSID_DVDWriterControl, CStandInDVDWriter::Create);
    CControlFactory::Register(CLSID_CDWriterControl, CStandInCDWriter::Create);
}

std::vector<CStandInDrive> CStandInDiscWriters::GetDrives() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_drives;
}

// Watches refer to drives by index, so they are dropped before the indexes get a new meaning. That
// happens before m_lock is taken, which keeps this lock and the watch's own from being held
// together.
void CStandInDiscWriters::SetDrives(const std::vector<CStandInDrive>& drives)
{
    CStandInTrayWatch::Get().StopWatchingAll();
    CSingleLock lock(&m_lock, TRUE);
    m_drives = drives;
    // m_trayOpen runs parallel to m_drives, and all trays start closed.
    m_trayOpen.assign(drives.size(), FALSE);
}

void CStandInDiscWriters::UseSystemDrives()
{
    std::vector<CStandInDrive> drives;
    DWORD nMask = ::GetLogicalDrives();
    for (int i = 0; i < 26; i++) {
        char szRoot[] = {(char)('A' + i), ':', '\\', '\0'};
        // Bit 0 of the mask is A:, so D: is bit 3. The drive type is asked only for letters that
        // exist.
        if ((nMask & (1u << i)) == 0 || ::GetDriveTypeA(szRoot) != DRIVE_CDROM)
            continue;
        CStandInDrive drive;
        drive.m_strName = CString(szRoot[0]);
        drive.m_strVendor = "ZELVO";
        drive.m_strModel = "DVD-RW Folder";
        drive.m_strFolder = szRoot;
        drive.m_nMediaType = CStandInDrive::mediaDVDRW;
        drive.m_nCapacity = kDvdCapacity;
        char szBytes[32] = "";
        ULONGLONG uBytes = ::GetEnvironmentVariableA(kDiscBytesVariable, szBytes, sizeof(szBytes)) > 0
                               ? _strtoui64(szBytes, nullptr, 10)
                               : 0;
        // An unset variable, or text that does not begin with a number, gives 0 and leaves the DVD
        // defaults in place.
        if (uBytes > 0) {
            // The comparison is strict: 700000000 bytes make a rewritable CD, exactly 900000000
            // still do, and one byte more makes a rewritable DVD.
            drive.m_nMediaType = uBytes > kLargestCd ? CStandInDrive::mediaDVDRW : CStandInDrive::mediaCDRW;
            drive.m_nCapacity = uBytes;
        }
        drive.m_bCanErase = TRUE;
        drive.m_bUnderrunProtection = TRUE;
        drives.push_back(drive);
    }
    SetDrives(drives);
}

// Fills drive with a copy, so later changes to the list do not reach the caller. For an index out
// of range it returns FALSE and leaves drive untouched.
BOOL CStandInDiscWriters::GetDrive(int nIndex, CStandInDrive& drive) const
{
    CSingleLock lock(&m_lock, TRUE);
    if (nIndex < 0 || nIndex >= (int)m_drives.size())
        return FALSE;
    drive = m_drives[nIndex];
    return TRUE;
}

void CStandInDiscWriters::SetMedia(int nIndex, long nMediaType)
{
    CSingleLock lock(&m_lock, TRUE);
    if (nIndex >= 0 && nIndex < (int)m_drives.size())
        m_drives[nIndex].m_nMediaType = nMediaType;
}

CStandInWriterFaults CStandInDiscWriters::GetFaults() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_faults;
}

void CStandInDiscWriters::SetFaults(const CStandInWriterFaults& faults)
{
    CSingleLock lock(&m_lock, TRUE);
    m_faults = faults;
}

// Testing and counting down happen under one lock, so two workers cannot take the same error. With
// nWriteErrors at 2, two calls succeed and the third returns FALSE without touching nCode or
// nSense.
BOOL CStandInDiscWriters::TakeWriteError(long& nCode, long& nSense)
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_faults.nWriteErrors <= 0)
        return FALSE;
    m_faults.nWriteErrors--;
    nCode = m_faults.nWriteErrorCode;
    nSense = m_faults.nWriteErrorSense;
    return TRUE;
}

BOOL CStandInDiscWriters::TakeFileError(long& nCode)
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_faults.nFileErrors <= 0)
        return FALSE;
    m_faults.nFileErrors--;
    nCode = m_faults.nFileErrorCode;
    return TRUE;
}

void CStandInDiscWriters::SetHold(BOOL bHold)
{
    if (bHold)
        ::ResetEvent(m_hReleased);
    else
        ::SetEvent(m_hReleased);
}

// When both events are signalled, the wait reports the lower index, so a release wins over an
// abort. TRUE therefore does not prove that no abort was asked for, and callers still have to
// check.
BOOL CStandInDiscWriters::WaitWhileHeld(HANDLE hAbort) const
{
    HANDLE handles[] = {m_hReleased, hAbort};
    return ::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
}

BOOL CStandInDiscWriters::IsTrayOpen(int nIndex) const
{
    CSingleLock lock(&m_lock, TRUE);
    return nIndex >= 0 && nIndex < (int)m_trayOpen.size() && m_trayOpen[nIndex];
}

void CStandInDiscWriters::SetTrayOpen(int nIndex, BOOL bOpen)
{
    CSingleLock lock(&m_lock, TRUE);
    if (nIndex >= 0 && nIndex < (int)m_trayOpen.size())
        m_trayOpen[nIndex] = bOpen;
}

void CStandInDiscWriters::LogCall(const CString& strCall)
{
    CSingleLock lock(&m_lock, TRUE);
    m_calls.push_back(strCall);
}

// Swapping under the lock empties the log in the same step, so a call logged meanwhile lands
// either in this result or in the next one.
std::vector<CString> CStandInDiscWriters::TakeCalls()
{
    CSingleLock lock(&m_lock, TRUE);
    std::vector<CString> calls;
    calls.swap(m_calls);
    return calls;
}
