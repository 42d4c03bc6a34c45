// CStandInTrayWatch: what the system does around the trays of the stand-in drives. It tells the
// program's windows that a disc came or went (WM_DEVICECHANGE with a volume broadcast, as the
// system sends to every top-level window), and it watches the folder of a drive whose tray is
// open: a person who takes the disc out and puts another in (the folder's files change, then stay
// as they are for a moment) has pushed the tray in, so the tray closes and the disc's arrival is
// told. One thread of its own does both, so that no caller waits for another thread's windows;
// the broadcasts go out in the order they were asked for. Process-wide and guarded.
#pragma once

#include "mfc/CriticalSection.h"
#include "mfc/String.h"

#include <deque>
#include <vector>

class CStandInTrayWatch
{
public:
    static CStandInTrayWatch& Get();

    // The disc of the drive (its letter) came (bArrival) or went.
    void Announce(BOOL bArrival, char chDrive);
    // The tray of drive nDrive is open over strFolder (the disc's root, ending in a backslash).
    void WatchOpenTray(int nDrive, const CString& strFolder, char chDrive);
    // The tray closed otherwise: no more watching.
    void StopWatching(int nDrive);
    // Other drives were set: none of the trays is watched.
    void StopWatchingAll();

    // How often the folder of an open tray is looked at.
    static const DWORD kPollMs = 250;

private:
    CStandInTrayWatch();
    ~CStandInTrayWatch();
    CStandInTrayWatch(const CStandInTrayWatch&) = delete;
    CStandInTrayWatch& operator=(const CStandInTrayWatch&) = delete;

    struct Watched
    {
        int nDrive;
        CString strFolder;
        char chDrive;
        CString strOpened;   // what the folder held when the tray opened
        CString strLast;     // what it held at the last look
    };
    struct Change
    {
        BOOL bArrival;
        char chDrive;
    };

    void StartThread();
    static unsigned __stdcall ThreadProc(void* pParam);
    void Run();
    // The changes asked for, sent; then each open tray looked at.
    void SendChanges();
    void LookAtTrays();
    static void Send(const Change& change);
    // The files of the folder with their sizes and times, as one text.
    static CString Listing(const CString& strFolder);

    CCriticalSection m_lock;
    std::deque<Change> m_changes;
    std::vector<Watched> m_watched;
    HANDLE m_hWake;
    HANDLE m_hStop;
    HANDLE m_hThread;
};
