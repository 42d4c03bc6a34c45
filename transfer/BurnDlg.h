// CBurnDlg: writes a finished backup to CD or DVD through one of the writer controls and shows
// the progress of the write. The caller fills in what to write and the job's values, then runs
// it modally: IDOK is a finished write, IDCANCEL anything else. When the job asks for it, a
// rewritable disc is erased first, always through the DVD control. A write that fails waits for
// Write again or Cancel; an unattended one ends at once with IDCANCEL, and says why in the run
// log. Everything runs on the user-interface thread: the controls' events arrive as calls of the
// handlers below; the waits for the disc keep handling messages.
#pragma once

#include "foundation/ManualEvent.h"
#include "mfc/AnimateCtrl.h"
#include "mfc/Dialog.h"
#include "mfc/EventSink.h"
#include "mfc/ProgressCtrl.h"
#include "mfc/StringArray.h"
#include "transfer/BurnEntry.h"
#include "transfer/CDWriterXP.h"
#include "transfer/DVDWriterPro.h"

#include <vector>

class CBurnDlg : public CDialog
{
public:
    explicit CBurnDlg(CWnd* pParentWnd = nullptr);

    // What to write. The lists are the caller's and stay so.
    CString m_strSourceFile;       // the one backup file
    CString m_strDiscPath;         // when set, the single file goes to this path (less its root)
    CString m_strDiscFolder;       // when set, every file but the single one goes into this folder
    int m_nWriterDrive;            // the DVD control's drive; -1 until set
    BOOL m_bVolumeSet;             // write the source list under the disc name list
    CStringArray* m_pSourceList;
    CStringArray* m_pDiscNameList;
    BOOL m_bEntryList;             // write the entry list (wins over the volume set)
    std::vector<CBurnEntry>* m_pEntryList;
    BOOL m_bKeepBf0;               // entry sources ending in ".bf0" keep that ending on the disc
    CStringArray* m_pExtraFiles;   // may be NULL: further files under their own names
    BOOL m_bDetailedProgress;      // the DVD control's file events show number and name
    BOOL m_bReloadAfterWriting;    // after a write the disc is ejected, reloaded and awaited

    // The job's values.
    BOOL m_bUseDVD;                // the DVD control writes, else the CD control
    BOOL m_bEraseBeforeWriting;
    CString m_strDriveName;        // the writer drive's name, as the CD control lists it
    ULONGLONG m_nSizeToWrite;      // the job's own backup size, or else the backup's total
    CString m_strTempFolder;       // empty: the system's; the image cache needs room on its drive
    BOOL m_bUnattended;

    // The pause after the tray opens, and the longest wait for the disc to come back.
    DWORD m_dwTrayPauseMs;
    DWORD m_dwMediaWaitMs;

    // Why the dialog ended without a written disc: the writer's error, the message of a start
    // that failed, or that the write was stopped; empty when nothing said why.
    const CString& GetFailure() const { return m_strFailure; }

    BOOL OnInitDialog() override;
    // Cancel (button 250, Esc and the close box): a first one aborts the write, the next ends
    // the dialog; after a failure it ends it at once.
    void OnCancel() override;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnWriteAgain();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    DECLARE_MESSAGE_MAP()

    // Events of the DVD control (1016).
    BOOL OnDvdPhase1();
    BOOL OnDvdPhase2();
    BOOL OnDvdEraseDone();
    BOOL OnDvdAborted();
    BOOL OnDvdFinished();
    BOOL OnDvdStarted();
    BOOL OnDvdCreatingFolders();
    BOOL OnDvdProgress(long nUnused, long nDone, long nTotal);
    BOOL OnDvdClosingTrack(long nTrack);
    BOOL OnDvdWriteError(long nCode, long nSense, LPCSTR pszText, LPCSTR pszSenseText);
    BOOL OnDvdWritingFile(LPCSTR pszName, long nNumber, long nSize);
    BOOL OnDvdFileError(long nCode, LPCSTR pszFile, long nUnused);
    BOOL OnDvdCaching(short nPercent);
    // Events of the CD control (1018).
    BOOL OnCdPhase1();
    BOOL OnCdPhase2();
    BOOL OnCdEraseDone();
    BOOL OnCdAborted();
    BOOL OnCdFinished();
    BOOL OnCdStarted();
    BOOL OnCdCreatingFolders();
    BOOL OnCdTrack(short nTrack, long nSize);
    BOOL OnCdProgress(short nTrack, long nDone, short nUnused);
    BOOL OnCdWriteError(long nCode, long nSense);
    BOOL OnCdClosingTrack(short nTrack);
    BOOL OnCdCacheSize(short nUnused, long nTotal);
    BOOL OnCdCaching(long nDone);
    BOOL OnCdFileError(long nCode, LPCSTR pszFile);
    DECLARE_EVENTSINK_MAP()

private:
    enum Outcome
    {
        outcomeDone,     // it went on
        outcomeFailed,   // a message was shown; the dialog waits for Write again or Cancel
        outcomeEnded,    // the dialog was ended
    };

    // Step 3 of the start, and what is to be written checked before a disc is erased.
    BOOL CheckWhatToWrite();
    BOOL CreateDvdControl();
    BOOL CreateCdControl();
    // TRUE when an erase was started; *pbStop when nothing more is to be done (the dialog
    // ended, or an erase failed to start).
    BOOL EraseIfRequested(BOOL* pbStop);
    BOOL SetUpWriter();
    Outcome AddFilesToDisc();
    // Set-up, files, StartWriting and the animation: steps 8 and 9 of the start.
    void StartWrite();
    // The name made unique against what the disc holds (both import preferences on).
    CString UniqueOnDisc(const CString& strRoot, const CString& strPath) const;
    BOOL AddFile(const CString& strPathOnDisc, LPCSTR pszSource);

    void Finished(BOOL bDvd);
    void EraseFinished(BOOL bDvd);
    void Aborted();
    // Failure of a write: the dialog waits for Write again (when bCanWriteAgain) or Cancel; an
    // unattended one ends with IDCANCEL.
    void EnterFailedState(LPCSTR pszWhy, BOOL bCanWriteAgain);
    void ShowStatus(LPCSTR pszText);
    void ShowMessage(LPCSTR pszText);
    // Opens the tray, pauses, and closes it again, waiting until the disc is back.
    void ReloadDisc(BOOL bDvd);
    BOOL MoveTray(BOOL bDvd, BOOL bClose);
    void EnableCancel(BOOL bEnable);

    CProgressCtrl m_progress;
    CAnimateCtrl m_animate;
    BOOL m_bFailed;
    BOOL m_bCancelled;
    CDVDWriterPro m_dvd;
    CCDWriterXP m_cd;
    long m_nTrackSize;
    long m_nTrackCount;
    long m_nCacheTotal;
    BOOL m_bWaitRemoval;
    BOOL m_bWaitArrival;
    CManualEvent m_mediaEvent;
    int m_nEraseDrive;
    CString m_strLastError;
    CString m_strFailure;
    CString m_strCancelText;
    BOOL m_bPrioritySaved;
    int m_nSavedPriority;
};
