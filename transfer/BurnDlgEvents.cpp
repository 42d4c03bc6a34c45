// CBurnDlg: the events of the writer controls while a disc is erased and written.
#include "transfer/BurnDlg.h"

#include "foundation/RunLog.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "transfer/ResourceText.h"
#include "transfer/DiscErrorTexts.h"

// Turns the events of the two writer controls, told apart by control id, into status text,
// progress and the end of the dialog. Where both controls report the same thing, the CD handler
// calls the DVD one, or both call Aborted, Finished or EraseFinished. The CD side depends on
// earlier events: the track and cache events store the sizes that later progress events divide by.
// A finished write posts IDOK, an abort posts IDCANCEL when m_bCancelled is set, write errors go
// to EnterFailedState, and a finished erase leads on to StartWrite.
BEGIN_EVENTSINK_MAP(CBurnDlg, CDialog)
    ON_EVENT(CDVDWriterPro::kControlId, 8, OnDvdPhase1)
    ON_EVENT(CDVDWriterPro::kControlId, 9, OnDvdPhase2)
    ON_EVENT(CDVDWriterPro::kControlId, 11, OnDvdEraseDone)
    ON_EVENT(CDVDWriterPro::kControlId, 12, OnDvdAborted)
    ON_EVENT(CDVDWriterPro::kControlId, 13, OnDvdFinished)
    ON_EVENT(CDVDWriterPro::kControlId, 14, OnDvdStarted)
    ON_EVENT(CDVDWriterPro::kControlId, 15, OnDvdCreatingFolders)
    ON_EVENT(CDVDWriterPro::kControlId, 16, OnDvdProgress)
    ON_EVENT(CDVDWriterPro::kControlId, 17, OnDvdClosingTrack)
    ON_EVENT(CDVDWriterPro::kControlId, 18, OnDvdWriteError)
    ON_EVENT(CDVDWriterPro::kControlId, 20, OnDvdWritingFile)
    ON_EVENT(CDVDWriterPro::kControlId, 21, OnDvdFileError)
    ON_EVENT(CDVDWriterPro::kControlId, 22, OnDvdCaching)
    ON_EVENT(CCDWriterXP::kControlId, 1, OnCdPhase1)
    ON_EVENT(CCDWriterXP::kControlId, 2, OnCdPhase2)
    ON_EVENT(CCDWriterXP::kControlId, 4, OnCdEraseDone)
    ON_EVENT(CCDWriterXP::kControlId, 5, OnCdAborted)
    ON_EVENT(CCDWriterXP::kControlId, 6, OnCdFinished)
    ON_EVENT(CCDWriterXP::kControlId, 7, OnCdStarted)
    ON_EVENT(CCDWriterXP::kControlId, 8, OnCdCreatingFolders)
    ON_EVENT(CCDWriterXP::kControlId, 9, OnCdTrack)
    ON_EVENT(CCDWriterXP::kControlId, 10, OnCdProgress)
    ON_EVENT(CCDWriterXP::kControlId, 11, OnCdWriteError)
    ON_EVENT(CCDWriterXP::kControlId, 12, OnCdClosingTrack)
    ON_EVENT(CCDWriterXP::kControlId, 14, OnCdCacheSize)
    ON_EVENT(CCDWriterXP::kControlId, 15, OnCdCaching)
    ON_EVENT(CCDWriterXP::kControlId, 23, OnCdFileError)
END_EVENTSINK_MAP()

// ---- Phases both controls report alike ---------------------------------------------------------

BOOL CBurnDlg::OnDvdPhase1()
{
    ShowStatus(ResourceText(IDS_BURN_PHASE1));
    // Of the handlers here, OnDvdStarted, which also serves the CD, and OnCdTrack are the ones
    // that turn Cancel on again.
    EnableCancel(FALSE);
    // TRUE tells the MFC event sink that the event is handled.
    return TRUE;
}

BOOL CBurnDlg::OnDvdPhase2()
{
    ShowStatus(ResourceText(IDS_BURN_PHASE2));
    EnableCancel(FALSE);
    return TRUE;
}

BOOL CBurnDlg::OnCdPhase1()
{
    return OnDvdPhase1();
}

BOOL CBurnDlg::OnCdPhase2()
{
    return OnDvdPhase2();
}

BOOL CBurnDlg::OnDvdCreatingFolders()
{
    ShowStatus("Creating Directories....");
    return TRUE;
}

BOOL CBurnDlg::OnCdCreatingFolders()
{
    return OnDvdCreatingFolders();
}

BOOL CBurnDlg::OnDvdClosingTrack(long)
{
    ShowStatus("Closing Track....");
    EnableCancel(FALSE);
    return TRUE;
}

BOOL CBurnDlg::OnCdClosingTrack(short)
{
    // OnDvdClosingTrack ignores its argument, so 0 does and the CD event's value need not be
    // passed on.
    return OnDvdClosingTrack(0);
}

BOOL CBurnDlg::OnDvdStarted()
{
    // OnCdProgress divides by this count. At 1, the track's own percentage is the progress of the
    // whole disc.
    m_nTrackCount = 1;
    ShowStatus(ResourceText(IDS_BURN_STARTED));
    m_progress.SetPos(0);
    // Plays from frame 0 to the last one, for which 0xFFFF stands, and repeats without end (-1)
    // until an end or error handler calls Stop.
    m_animate.Play(0, 0xFFFF, (UINT)-1);
    EnableCancel(TRUE);
    return TRUE;
}

BOOL CBurnDlg::OnCdStarted()
{
    return OnDvdStarted();
}

BOOL CBurnDlg::OnDvdAborted()
{
    Aborted();
    return TRUE;
}

BOOL CBurnDlg::OnCdAborted()
{
    Aborted();
    return TRUE;
}

BOOL CBurnDlg::OnDvdFinished()
{
    Finished(TRUE);
    return TRUE;
}

BOOL CBurnDlg::OnCdFinished()
{
    Finished(FALSE);
    return TRUE;
}

BOOL CBurnDlg::OnDvdEraseDone()
{
    EraseFinished(TRUE);
    return TRUE;
}

BOOL CBurnDlg::OnCdEraseDone()
{
    EraseFinished(FALSE);
    return TRUE;
}

// ---- Progress -----------------------------------------------------------------------------------
// A divisor that is still 0 (its event has not come yet) leaves the progress as it is.

BOOL CBurnDlg::OnDvdProgress(long, long nDone, long nTotal)
{
    // The product is formed in 64 bits because a 32-bit long times 100 overflows above about 21
    // million. For example, 30,000,000 of 60,000,000 gives 50.
    if (nTotal > 0)
        m_progress.SetPos((int)((LONGLONG)nDone * 100 / nTotal));
    return TRUE;
}

BOOL CBurnDlg::OnDvdWritingFile(LPCSTR pszName, long nNumber, long)
{
    // The plain text stands unless detailed progress is on. Then file number 12 named a.txt shows
    // as "Writing...12 - a.txt".
    CString strText = "Writing...";
    if (m_bDetailedProgress)
        strText.Format("Writing...%ld - %s", nNumber, pszName);
    ShowStatus(strText);
    return TRUE;
}

BOOL CBurnDlg::OnDvdCaching(short nPercent)
{
    CString strText;
    strText.Format("Caching Track - %02d%%", (int)nPercent);
    // The DVD cache percentage has a field of its own, so the status line keeps its text;
    // OnCdCaching writes to the status line instead.
    SetDlgItemText(IDC_BURN_CACHE, strText);
    return TRUE;
}

BOOL CBurnDlg::OnCdTrack(short nTrack, long nSize)
{
    CString strText;
    strText.Format("Preparing to Write Track #%02d", (int)nTrack);
    ShowStatus(strText);
    // This is the divisor for OnCdProgress. Each track event replaces it, so the event must come
    // before the progress of its track.
    m_nTrackSize = nSize;
    EnableCancel(TRUE);
    return TRUE;
}

BOOL CBurnDlg::OnCdProgress(short nTrack, long nDone, short)
{
    if (m_nTrackSize > 0 && m_nTrackCount > 0) {
        // The track's own percentage, then its place among the tracks, in whole numbers.
        LONGLONG nTrackPercent = (LONGLONG)nDone * 100 / m_nTrackSize;
        // Tracks count from 1, so track 1 adds nothing for tracks before it. With a track size of
        // 400, 100 done and one track, this gives (25 + 0) / 1 = 25.
        m_progress.SetPos((int)((nTrackPercent + (LONGLONG)(nTrack - 1) * 100) / m_nTrackCount));
    }
    CString strText;
    strText.Format("Writing Track #%02d....", (int)nTrack);
    ShowStatus(strText);
    return TRUE;
}

BOOL CBurnDlg::OnCdCacheSize(short, long nTotal)
{
    EnableCancel(FALSE);
    // OnCdCaching measures its done count against this total and shows nothing while it is 0 or
    // less.
    m_nCacheTotal = nTotal;
    return TRUE;
}

BOOL CBurnDlg::OnCdCaching(long nDone)
{
    if (m_nCacheTotal > 0) {
        CString strText;
        // Whole-number division rounds down, so 1,999 of 2,000 shows 99% and 100% appears only
        // when the counts meet. One digit gets a leading zero, as in 05%.
        strText.Format("Caching Track - %02d%%", (int)((LONGLONG)nDone * 100 / m_nCacheTotal));
        ShowStatus(strText);
    }
    return TRUE;
}

// ---- Errors -------------------------------------------------------------------------------------

BOOL CBurnDlg::OnDvdWriteError(long nCode, long nSense, LPCSTR pszText, LPCSTR pszSenseText)
{
    m_animate.Stop();
    CString strText;
    strText.Format("Writing Error: (%ld)  %s\n", nCode, pszText);
    // The sense code and its text are added for code 3 alone; for other codes the message ends
    // after the control's own text.
    if (nCode == 3)
        strText += CDiscErrorTexts::DeviceError(nSense) + "\n" + "Error Sense Data: " + pszSenseText;
    // Kept before the IDS_BURN_WRITE_AGAIN text is added, so the reason handed to EnterFailedState
    // holds the error alone.
    m_strLastError = strText;
    strText += "\n\n" + ResourceText(IDS_BURN_WRITE_AGAIN);
    ShowMessage(strText);
    ShowStatus(strText);
    EnterFailedState(m_strLastError, TRUE);
    return TRUE;
}

BOOL CBurnDlg::OnCdWriteError(long nCode, long nSense)
{
    m_animate.Stop();
    // The control is asked for its extended text only for code 3 with sense 1051; otherwise
    // CdWriteError gets an empty one.
    CString strExtended = nCode == 3 && nSense == 1051 ? m_cd.GetExtendedError() : CString();
    CString strText = CDiscErrorTexts::CdWriteError(nCode, nSense, strExtended);
    // Code 2 follows a file error, which has said what there is to say.
    if (nCode != 2)
        ShowMessage(strText);
    ShowStatus("A Write Error occurred..");
    EnterFailedState(strText, nCode != 2);
    return TRUE;
}

BOOL CBurnDlg::OnDvdFileError(long nCode, LPCSTR pszFile, long)
{
    CString strText = CDiscErrorTexts::DvdFileError(nCode, pszFile);
    // Stored so that a later abort keeps this reason: Aborted fills in its own text only while
    // m_strFailure is empty.
    m_strFailure = strText;
    ShowStatus(strText);
    // The control stops; an unattended job must not wait for a person to cancel.
    if (m_bUnattended) {
        m_dvd.Abort();
        EnterFailedState(strText, FALSE);
    }
    return TRUE;
}

BOOL CBurnDlg::OnCdFileError(long nCode, LPCSTR pszFile)
{
    m_animate.Stop();
    CString strText = CDiscErrorTexts::CdFileError(nCode, pszFile);
    // The message is shown here, which is why OnCdWriteError shows none for the code 2 that
    // follows.
    ShowMessage(strText);
    ShowStatus(strText);
    EnterFailedState(strText, TRUE);
    return TRUE;
}

// ---- Ends -----------------------------------------------------------------------------------------

void CBurnDlg::Aborted()
{
    ShowStatus(ResourceText(IDS_BURN_ABORTED));
    // The abort text becomes the reason only when the job was cancelled and no earlier error has
    // left one.
    if (m_bCancelled && m_strFailure.IsEmpty())
        m_strFailure = ResourceText(IDS_BURN_ABORTED);
    m_animate.Stop();
    // Posted, not called, so the control's event handler returns before the command is handled.
    // Without m_bCancelled this method leaves the dialog open.
    if (m_bCancelled)
        PostMessage(WM_COMMAND, IDCANCEL);
}

void CBurnDlg::Finished(BOOL bDvd)
{
    // The wait cursor lasts until the method returns, because the pause and the wait below hold up
    // this thread.
    CWaitCursor wait;
    m_animate.Stop();
    CString strStatus = ResourceText(IDS_BURN_FINISHED);
    ShowStatus(strStatus);
    // The control that wrote the disc decides: when it is to keep the disc, the tray is left alone
    // and only the final post remains.
    if (!(bDvd ? m_dvd.GetKeepDisc() : m_cd.GetKeepDisc())) {
        MoveTray(bDvd, FALSE);
        // Without this setting the tray stays open for the disc to be taken out.
        if (m_bReloadAfterWriting) {
            ::Sleep(m_dwTrayPauseMs);
            ShowStatus(strStatus + "\n" + ResourceText(IDS_DISC_RELOAD));
            m_bWaitArrival = TRUE;
            m_mediaEvent.Set();
            MoveTray(bDvd, TRUE);
            m_mediaEvent.Wait(m_dwMediaWaitMs);
        }
    }
    // Reached on every path, whether the disc was kept, ejected or reloaded. RunBurn takes IDOK
    // from DoModal as success.
    PostMessage(WM_COMMAND, IDOK);
}

void CBurnDlg::EraseFinished(BOOL bDvd)
{
    CString strErased = ResourceText(IDS_DISC_ERASED);
    ShowStatus(strErased);
    ShowStatus(strErased + "\n" + ResourceText(IDS_DISC_RELOAD));
    // The disc is reloaded between erasing and writing, so StartWrite has to stay last.
    ReloadDisc(bDvd);
    StartWrite();
}
