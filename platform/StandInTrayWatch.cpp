/*
 * Plays the system's part around the trays from a background thread that starts with the first
 * announcement or watch. Callers queue a change or register an open tray under the lock and set
 * the wake event. The thread then sends the queued changes, looks at the open trays and sleeps
 * again, with a timeout only while a tray is watched. A settled change in a folder closes the tray
 * in CStandInDiscWriters and is broadcast as an arrival. Folder reads and window messages happen
 * outside the lock.
 */
#include "platform/StandInTrayWatch.h"

#include "mfc/SingleLock.h"
#include "platform/StandInDiscWriters.h"

#include <dbt.h>
#include <process.h>

namespace {

// A window that does not take the broadcast within this is passed over, as the system does.
const UINT kSendTimeoutMs = 2000;

// Keeps just this process's top-level windows, so other programs never see the simulated
// broadcast. Returning TRUE continues the enumeration.
BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess == ::GetCurrentProcessId())
        ((std::vector<HWND>*)lParam)->push_back(hWnd);
    return TRUE;
}

}  // namespace

CStandInTrayWatch& CStandInTrayWatch::Get()
{
    static CStandInTrayWatch s_watch;
    return s_watch;
}

// The wake event resets itself after releasing the thread once, while the stop event is
// manual-reset and stays signalled.
CStandInTrayWatch::CStandInTrayWatch()
    : m_hWake(::CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_hStop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hThread(nullptr)
{
}

CStandInTrayWatch::~CStandInTrayWatch()
{
    if (m_hThread != nullptr) {
        ::SetEvent(m_hStop);
        ::WaitForSingleObject(m_hThread, kSendTimeoutMs * 2);
        ::CloseHandle(m_hThread);
    }
    ::CloseHandle(m_hWake);
    ::CloseHandle(m_hStop);
}

void CStandInTrayWatch::StartThread()
{
    // Called with the lock held.
    if (m_hThread == nullptr)
        m_hThread = (HANDLE)_beginthreadex(nullptr, 0, ThreadProc, this, 0, nullptr);
}

void CStandInTrayWatch::Announce(BOOL bArrival, char chDrive)
{
    CSingleLock lock(&m_lock, TRUE);
    m_changes.push_back(Change{bArrival, chDrive});
    StartThread();
    ::SetEvent(m_hWake);
}

void CStandInTrayWatch::WatchOpenTray(int nDrive, const CString& strFolder, char chDrive)
{
    // The folder is read before the lock is taken, so slow disk access does not hold up other
    // callers.
    CString strListing = Listing(strFolder);
    CSingleLock lock(&m_lock, TRUE);
    for (const Watched& watched : m_watched) {
        // A drive already watched keeps its first listing; a fresh one would hide a change made
        // since the tray opened.
        if (watched.nDrive == nDrive)
            return;
    }
    m_watched.push_back(Watched{nDrive, strFolder, chDrive, strListing, strListing});
    StartThread();
    ::SetEvent(m_hWake);
}

void CStandInTrayWatch::StopWatching(int nDrive)
{
    CSingleLock lock(&m_lock, TRUE);
    for (size_t i = 0; i < m_watched.size(); ++i) {
        if (m_watched[i].nDrive == nDrive) {
            m_watched.erase(m_watched.begin() + (ptrdiff_t)i);
            return;
        }
    }
}

void CStandInTrayWatch::StopWatchingAll()
{
    CSingleLock lock(&m_lock, TRUE);
    m_watched.clear();
}

unsigned __stdcall CStandInTrayWatch::ThreadProc(void* pParam)
{
    ((CStandInTrayWatch*)pParam)->Run();
    return 0;
}

void CStandInTrayWatch::Run()
{
    HANDLE handles[] = {m_hStop, m_hWake};
    for (;;) {
        BOOL bWatching;
        {
            CSingleLock lock(&m_lock, TRUE);
            bWatching = !m_watched.empty();
        }
        // Stop comes first in the array and so wins when both events are set. A wake and a timeout
        // both fall through to the same work, so looks can follow each other faster than kPollMs.
        if (::WaitForMultipleObjects(2, handles, FALSE, bWatching ? kPollMs : INFINITE) == WAIT_OBJECT_0)
            return;
        SendChanges();
        LookAtTrays();
    }
}

void CStandInTrayWatch::SendChanges()
{
    for (;;) {
        Change change;
        {
            CSingleLock lock(&m_lock, TRUE);
            if (m_changes.empty())
                return;
            change = m_changes.front();
            m_changes.pop_front();
        }
        // Sent without the lock, because a window handling the message may wait on a thread that
        // is calling Announce.
        Send(change);
    }
}

// Takes at least two looks to see a new disc. If the folder held A on opening, the first look that
// finds B differs from strLast and merely stores B; the next look finds B again and closes the
// tray. A folder that goes back to A counts as unchanged.
void CStandInTrayWatch::LookAtTrays()
{
    std::vector<Watched> watched;
    {
        CSingleLock lock(&m_lock, TRUE);
        watched = m_watched;
    }
    for (Watched& tray : watched) {
        CString strNow = Listing(tray.strFolder);
        // Another disc is on the tray once the folder has changed and then stayed as it is.
        BOOL bPushedIn = strNow != tray.strOpened && strNow == tray.strLast;
        {
            CSingleLock lock(&m_lock, TRUE);
            // The loop works on a copy, so the listing is stored back by drive number. If the
            // watch was removed meanwhile, nothing matches.
            for (Watched& kept : m_watched) {
                if (kept.nDrive == tray.nDrive)
                    kept.strLast = strNow;
            }
        }
        if (bPushedIn && CStandInDiscWriters::Get().IsTrayOpen(tray.nDrive)) {
            // The tray is marked closed before the broadcast, so a window that reacts by asking
            // for the medium finds it readable.
            StopWatching(tray.nDrive);
            CStandInDiscWriters::Get().SetTrayOpen(tray.nDrive, FALSE);
            Send(Change{TRUE, tray.chDrive});
        }
    }
}

void CStandInTrayWatch::Send(const Change& change)
{
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    char chUpper = (char)(DWORD_PTR)::CharUpperA((LPSTR)(DWORD_PTR)(BYTE)change.chDrive);
    // One bit per letter from A: 'd' becomes 'D' and gives 1 << 3, or 8. Anything but a letter
    // gives an empty mask.
    volume.dbcv_unitmask = chUpper >= 'A' && chUpper <= 'Z' ? 1u << (chUpper - 'A') : 0;
    volume.dbcv_flags = DBTF_MEDIA;
    std::vector<HWND> windows;
    ::EnumWindows(CollectWindow, (LPARAM)&windows);
    for (HWND hWnd : windows) {
        DWORD_PTR dwResult = 0;
        ::SendMessageTimeoutA(hWnd, WM_DEVICECHANGE, change.bArrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                              (LPARAM)&volume, SMTO_ABORTIFHUNG, kSendTimeoutMs, &dwResult);
    }
}

// Two listings are compared as plain text, so a changed name, size, write time or attribute shows
// up. Subfolders appear as entries but are not entered. A folder that cannot be read yields an
// empty string.
CString CStandInTrayWatch::Listing(const CString& strFolder)
{
    CString strListing;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strFolder + "*", &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return strListing;
    do {
        CString strEntry;
        strEntry.Format("%s|%lu|%lu|%lu\n", data.cFileName, data.nFileSizeLow, data.ftLastWriteTime.dwLowDateTime,
                        data.dwFileAttributes);
        strListing += strEntry;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return strListing;
}
