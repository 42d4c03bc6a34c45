// CStandInDiscWriters: the stand-ins of the CD/DVD writer controls (CDVDWriterPro and
// CCDWriterXP), which this platform lacks. They offer the controls' dispatch interfaces under
// the controls' class ids and write "discs" into folders: by default one drive for each CD-ROM
// drive of the system, which reads the folder back. Tests set drives, faults and a hold point.
// The settings are process-wide and guarded; the controls use them on the thread of their window
// and in their worker.
#pragma once

#include "mfc/CriticalSection.h"
#include "platform/StandInDrive.h"
#include "platform/StandInWriterFaults.h"

#include <vector>

// The class ids of the real controls, under which the stand-ins are registered.
extern const CLSID CLSID_DVDWriterControl;   // {D74B49A9-A604-431C-B948-B35C164DFDE0}
extern const CLSID CLSID_CDWriterControl;    // {87C8091C-A3D9-4532-8984-E1FB6D23BB81}

class CStandInDiscWriters
{
public:
    static CStandInDiscWriters& Get();

    // Makes both controls creatable by class id (CWnd::CreateControl).
    static void Register();

    std::vector<CStandInDrive> GetDrives() const;
    void SetDrives(const std::vector<CStandInDrive>& drives);
    // One drive per CD-ROM drive of the system: a rewritable DVD of 4.7 GB in it (when the
    // program's environment sets ZELVO_STANDIN_DISC_BYTES, a disc of that many bytes: a
    // rewritable CD up to a CD's room, a rewritable DVD above it), its root the folder.
    void UseSystemDrives();
    BOOL GetDrive(int nIndex, CStandInDrive& drive) const;
    // Changes the medium of a drive (a test's hand at the tray).
    void SetMedia(int nIndex, long nMediaType);

    CStandInWriterFaults GetFaults() const;
    void SetFaults(const CStandInWriterFaults& faults);
    // Uses up one write error or file error; FALSE when none is left.
    BOOL TakeWriteError(long& nCode, long& nSense);
    BOOL TakeFileError(long& nCode);

    // While held, a write stops after its first file's first progress, and an erase after it
    // starts, until released or aborted.
    void SetHold(BOOL bHold);
    // Waits while held; FALSE when hAbort was signalled meanwhile.
    BOOL WaitWhileHeld(HANDLE hAbort) const;

    // Every call of the controls' dispatch interfaces, as "DVD 14 put 1" or "CD 28 call 0": the
    // control, the DISPID, put, get or call, and the arguments. TakeCalls empties the log.
    void LogCall(const CString& strCall);
    std::vector<CString> TakeCalls();

    // The tray of a drive: open means no medium can be read.
    BOOL IsTrayOpen(int nIndex) const;
    void SetTrayOpen(int nIndex, BOOL bOpen);

private:
    CStandInDiscWriters();
    ~CStandInDiscWriters();
    CStandInDiscWriters(const CStandInDiscWriters&) = delete;
    CStandInDiscWriters& operator=(const CStandInDiscWriters&) = delete;

    mutable CCriticalSection m_lock;
    std::vector<CStandInDrive> m_drives;
    std::vector<BOOL> m_trayOpen;
    CStandInWriterFaults m_faults;
    std::vector<CString> m_calls;
    HANDLE m_hReleased;   // manual-reset: signalled while not held
};
