/*
 * Drives a modal dialog that puts a backup on CD or DVD. OnInitDialog checks the sources, creates
 * the control that writes and, unless an erase was started or the dialog is stopping, calls
 * StartWrite, which sets the control up, queues the files and starts it; Write again enters at
 * StartWrite too. Failures from queuing or starting meet in EnterFailedState, which changes what
 * Cancel does through m_bCancelled and allows another attempt through m_bFailed. The DVD and CD
 * controls number drives separately, so a drive number is only good for the control it came from.
 */
#include "transfer/BurnDlg.h"

#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "mfc/Rect.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "transfer/DiscErrorTexts.h"
#include "transfer/ResourceText.h"

#include <dbt.h>

#include <functional>

namespace {

const char kVolumeLabel[] = "ZBM V4.0";
const long kCapabilityUnderrun = 36;
// The image cache needs this much more free room than the backup takes.
const ULONGLONG kCacheReserve = 50000000;

CString FileNameOf(const CString& strPath)
{
    // Without a backslash ReverseFind gives -1, so Mid(0) returns the whole string; "C:\Bak\a.zip"
    // gives "a.zip".
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

// The disc path without a drive root or leading backslashes.
CString WithoutRoot(const CString& strPath)
{
    // "S:\Jobs\" first becomes "\Jobs\" and then "Jobs\": a trailing backslash survives, and "S:\"
    // ends up empty. Callers have to cope with both.
    CString strName = strPath.GetLength() >= 2 && strPath[1] == ':' ? strPath.Mid(2) : strPath;
    strName.TrimLeft('\\');
    return strName;
}

// Media on which the image cache stays off.
BOOL TakesNoCache(long nMediaType)
{
    return nMediaType == 0 || nMediaType == 1 || nMediaType == 2 || nMediaType == 3 || nMediaType == 9 ||
           nMediaType == 10;
}

// Free bytes for the folder, or for the system's temporary folder when the name is empty. A failed
// query counts as 0 bytes, the same as a full drive.
ULONGLONG FreeBytesOn(const CString& strFolder)
{
    char szTemp[MAX_PATH] = "";
    CString strPath = strFolder;
    if (strPath.IsEmpty() && ::GetTempPathA(MAX_PATH, szTemp) > 0)
        strPath = szTemp;
    ULARGE_INTEGER nFree = {};
    return ::GetDiskFreeSpaceExA(strPath, &nFree, nullptr, nullptr) ? nFree.QuadPart : 0;
}

}  // namespace

// The visible Cancel button has its own id, so it needs an entry here; Esc and the close box send
// IDCANCEL and reach OnCancel as the virtual override.
BEGIN_MESSAGE_MAP(CBurnDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_DEVICECHANGE()
    ON_BN_CLICKED(IDC_BURN_CANCEL, OnCancel)
    ON_BN_CLICKED(IDC_BURN_WRITE_AGAIN, OnWriteAgain)
END_MESSAGE_MAP()

CBurnDlg::CBurnDlg(CWnd* pParentWnd)
    : CDialog(IDD_BURN, pParentWnd), m_nWriterDrive(-1), m_bVolumeSet(FALSE), m_pSourceList(nullptr),
      m_pDiscNameList(nullptr), m_bEntryList(FALSE), m_pEntryList(nullptr), m_bKeepBf0(FALSE),
      m_pExtraFiles(nullptr), m_bDetailedProgress(FALSE), m_bReloadAfterWriting(FALSE), m_bUseDVD(FALSE),
      m_bEraseBeforeWriting(FALSE), m_nSizeToWrite(0), m_bUnattended(FALSE), m_dwTrayPauseMs(4000),
      m_dwMediaWaitMs(30000), m_bFailed(FALSE), m_bCancelled(FALSE), m_nTrackSize(0), m_nTrackCount(0),
      m_nCacheTotal(0), m_bWaitRemoval(FALSE), m_bWaitArrival(FALSE), m_mediaEvent(FALSE), m_nEraseDrive(-1),
      m_bPrioritySaved(FALSE), m_nSavedPriority(THREAD_PRIORITY_NORMAL)
{
}

BOOL CBurnDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_BURN_PROGRESS, this);
    m_animate.SubclassDlgItem(IDC_BURN_ANIMATION, this);
    // EnterFailedState replaces this caption, and OnWriteAgain puts it back from here.
    GetDlgItemText(IDC_BURN_CANCEL, m_strCancelText);
    // The main thread may run at a low priority for a backup; writing a disc wants it normal.
    HANDLE hMainThread = AfxGetApp() != nullptr ? AfxGetApp()->m_hThread : nullptr;
    if (IsThreadAlive(hMainThread)) {
        // The old priority is read before it is changed, and the flag tells OnDestroy that there
        // is a value to restore.
        m_nSavedPriority = ::GetThreadPriority(hMainThread);
        m_bPrioritySaved = TRUE;
        ::SetThreadPriority(hMainThread, THREAD_PRIORITY_NORMAL);
    }
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    m_nTrackSize = m_nTrackCount = m_nCacheTotal = 0;
    m_bCancelled = FALSE;
    m_mediaEvent.Reset();
    // Keeps the caller's drive number, which is the DVD control's, before CreateCdControl
    // overwrites m_nWriterDrive with the CD control's own index. An erase goes through the DVD
    // control even when the CD control writes, so it needs this copy.
    m_nEraseDrive = m_nWriterDrive;
    // A modal dialog normally appears only after this handler returns; it is shown and painted now
    // so that the user sees it during the slow steps below.
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    CWaitCursor wait;

    // The order counts: no control is created unless the sources pass the check.
    if (!CheckWhatToWrite() || !(m_bUseDVD ? CreateDvdControl() : CreateCdControl())) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    BOOL bStop = FALSE;
    // Three results are possible: an erase is running and the write must not start yet, the dialog
    // has ended or failed, or there is nothing to erase and the write starts at once.
    if (!EraseIfRequested(&bStop) && !bStop)
        StartWrite();
    return TRUE;
}

BOOL CBurnDlg::CheckWhatToWrite()
{
    // The single file is tested only when neither list is in use, as m_strSourceFile has no part
    // in the other modes.
    if (!m_bVolumeSet && !m_bEntryList && ::GetFileAttributesA(m_strSourceFile) == INVALID_FILE_ATTRIBUTES) {
        LogPrintf("Burn: the backup file %s does not exist", (LPCSTR)m_strSourceFile);
        return FALSE;
    }
    // Everything is checked here, before a disc is erased for it.
    CStringArray sources;
    if (m_bEntryList) {
        if (m_pEntryList == nullptr || m_pEntryList->empty())
            return FALSE;
        // Collects the path that AddFilesToDisc will really read, so the alternative path replaces
        // the normal one here as well.
        for (const CBurnEntry& entry : *m_pEntryList)
            sources.Add(entry.m_strAltPath.IsEmpty() ? entry.m_strPath : entry.m_strAltPath);
    } else if (m_bVolumeSet) {
        // AddFilesToDisc takes the disc name at the same index as the source, so there must be at
        // least as many names as sources. Surplus names do no harm.
        if (m_pSourceList == nullptr || m_pSourceList->IsEmpty() || m_pDiscNameList == nullptr ||
            m_pDiscNameList->GetSize() < m_pSourceList->GetSize()) {
            LogPrintf("Burn: no volumes, or volumes without their names on the disc");
            return FALSE;
        }
        sources.Append(*m_pSourceList);
    }
    if (m_pExtraFiles != nullptr)
        sources.Append(*m_pExtraFiles);
    for (INT_PTR i = 0; i < sources.GetSize(); i++) {
        DWORD nAttributes = ::GetFileAttributesA(sources[i]);
        // A directory is refused like a missing file, since each entry is handed to the control as
        // one file.
        if (nAttributes == INVALID_FILE_ATTRIBUTES || (nAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            CString strText;
            strText.FormatMessage(IDS_BURN_SOURCE_MISSING, (LPCSTR)sources[i]);
            LogPrintf("Burn: %s", (LPCSTR)strText);
            ShowMessage(strText);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CBurnDlg::CreateDvdControl()
{
    // EraseIfRequested calls this again after OnInitDialog may already have created the control;
    // the existing window is then kept.
    if (m_dvd.m_hWnd != nullptr)
        return TRUE;
    if (!m_dvd.Create(WS_CHILD, CRect(0, 0, 0, 0), this, CDVDWriterPro::kControlId)) {
        ShowMessage("Failed to create CD Manager DVDWriter Object");
        return FALSE;
    }
    if (!m_dvd.InitDrives(FALSE)) {
        ShowMessage("Drives Cannot be initialized...Contact support!");
        return FALSE;
    }
    return TRUE;
}

BOOL CBurnDlg::CreateCdControl()
{
    // From here on the member holds the CD control's index. Clearing it first lets the loop below
    // stop at the first matching name and lets -1 mean that no drive matched.
    m_nWriterDrive = -1;
    if (!m_cd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CCDWriterXP::kControlId)) {
        ShowMessage("Failed to create CD Manager CDWriterXP Object");
        return FALSE;
    }
    for (short i = 0; i < m_cd.GetDriveCount() && m_nWriterDrive < 0; i++) {
        if (m_cd.GetDriveName(i) == m_strDriveName)
            m_nWriterDrive = i;
    }
    if (m_nWriterDrive < 0) {
        ShowMessage("Failed to set Current Drive ID, Contact Support");
        return FALSE;
    }
    return TRUE;
}

BOOL CBurnDlg::EraseIfRequested(BOOL* pbStop)
{
    *pbStop = FALSE;
    if (!m_bEraseBeforeWriting)
        return FALSE;
    if (!CreateDvdControl()) {
        EndDialog(IDCANCEL);
        *pbStop = TRUE;
        return FALSE;
    }
    BOOL bStarted = FALSE;
    // A drive that can't be selected, a disc that isn't rewritable or a drive that can't erase is
    // no failure: bStarted and *pbStop both stay FALSE, and the caller goes on to write without
    // erasing.
    if (m_dvd.SelectDrive(m_nEraseDrive)) {
        long nMedia = m_dvd.GetMediaType();
        if (CDVDWriterPro::IsRewritable(nMedia) && m_dvd.CanEraseDrive(m_nEraseDrive)) {
            ShowStatus(ResourceText(IDS_BURN_ERASING));
            // OnCancel ignores requests while this button is disabled, so the erase can't be
            // interrupted. EnterFailedState enables it again if the erase does not start.
            EnableCancel(FALSE);
            bStarted = m_dvd.EraseDisc(TRUE);
            if (!bStarted) {
                // Waiting for an erase that never began would never end.
                CString strText = CDiscErrorTexts::DeviceError(1036);
                ShowMessage(strText);
                ShowStatus(strText);
                EnterFailedState(strText, TRUE);
                *pbStop = TRUE;
                return FALSE;
            }
        }
    }
    // When the CD control writes, the DVD control was created only for the erase and is dropped if
    // none runs. When the DVD control is the writer it must stay.
    if (!bStarted && !m_bUseDVD)
        m_dvd.DestroyWindow();
    return bStarted;
}

namespace {

// The set-up both controls take alike; the image cache and the under-run protection as the
// control allows them, asked in the order the set-up reaches them.
template <class TWriter>
void SetUpControl(TWriter& writer, BOOL bCache, const std::function<BOOL()>& cacheAllowed,
                  const std::function<BOOL()>& underrunSupported)
{
    // A template because the two controls have the same method names but separate classes. The
    // callbacks stand to the right of &&, so the control is asked only when the preference, and
    // for the cache also the free room, has already said yes.
    const CSettings& settings = GetGlobals().m_settings;
    writer.SetWriteMode(1);
    writer.SetFinalizeDisc(settings.m_nCDWXP_FinalizeDisc != 0);
    writer.SetCloseSession(TRUE);
    writer.SetJoliet(settings.m_nCDWXP_IncludeJoliet);
    writer.SetKeepDisc(FALSE);
    writer.SetCacheImage(bCache && cacheAllowed());
    writer.SetUnderrunProtection(settings.m_nCDWXP_UseBurnProof != 0 && underrunSupported());
    // The control may still hold the files of a failed attempt; without this, Write again would
    // queue them a second time.
    writer.ClearFiles();
    if (settings.m_nCDWXP_ImportSessions)
        writer.ImportSessions(TRUE);
    writer.SetVolumeLabel(kVolumeLabel);
}

}  // namespace

BOOL CBurnDlg::SetUpWriter()
{
    // Clears what an earlier attempt left, since Write again comes through here as well.
    m_bFailed = m_bWaitRemoval = m_bWaitArrival = FALSE;
    BOOL bCache = GetGlobals().m_settings.m_nCDWXP_CacheImage != 0 &&
                  FreeBytesOn(m_strTempFolder) + kCacheReserve > m_nSizeToWrite;
    if (m_bUseDVD) {
        // The drive is selected first because the media type and capability queries below name no
        // drive.
        if (!m_dvd.SelectDrive(m_nWriterDrive))
            return FALSE;
        SetUpControl(
            m_dvd, bCache, [this] { return !TakesNoCache(m_dvd.GetMediaType()); },
            [this] { return m_dvd.HasCapability(kCapabilityUnderrun); });
    } else {
        if (!m_cd.SelectDrive((short)m_nWriterDrive))
            return FALSE;
        SetUpControl(
            m_cd, bCache, [] { return TRUE; }, [this] { return m_cd.SupportsUnderrunProtection(); });
    }
    return TRUE;
}

CString CBurnDlg::UniqueOnDisc(const CString& strRoot, const CString& strPath) const
{
    const CSettings& settings = GetGlobals().m_settings;
    if (!settings.m_nCDWXP_ImportSessions || !settings.m_nCDWXP_ImportSessionsR)
        return strPath;
    // The name is tested as a full path on the drive and the root is cut off afterwards. With root
    // "R:\" and path "Jobs", a result of "R:\Jobs1" would come back as "Jobs1".
    return UniqueFileName(strRoot + strPath).Mid(strRoot.GetLength());
}

// Reports its own failure and enters the failed state, so callers only have to stop and must not
// show a second message.
BOOL CBurnDlg::AddFile(const CString& strPathOnDisc, LPCSTR pszSource)
{
    if (m_bUseDVD ? m_dvd.AddFile(strPathOnDisc, pszSource) : m_cd.AddFile(strPathOnDisc, pszSource))
        return TRUE;
    CString strText;
    strText.FormatMessage(IDS_BURN_ADD_FAILED, pszSource);
    ShowMessage(strText);
    ShowStatus(strText);
    EnterFailedState(strText, TRUE);
    return FALSE;
}

CBurnDlg::Outcome CBurnDlg::AddFilesToDisc()
{
    CString strRoot =
        (m_bUseDVD ? m_dvd.GetDriveName(m_nWriterDrive) : m_cd.GetDriveName((short)m_nWriterDrive)) + ":\\";
    // Ends up empty for the disc's root, or as a folder with exactly one added backslash if it had
    // none: "S:\Jobs" gives "Jobs\", and a file a.zip then goes to "Jobs\a.zip". The folder is
    // made unique once, as a whole, so the files of one job stay together.
    CString strPrefix;
    // The folder is named on the disc: a destination such as "S:\" is the disc's root.
    CString strFolder = WithoutRoot(m_strDiscFolder);
    if (!strFolder.IsEmpty()) {
        strPrefix = UniqueOnDisc(strRoot, strFolder);
        if (strPrefix.Right(1) != "\\")
            strPrefix += "\\";
    }
    if (m_bEntryList) {
        if (m_pEntryList == nullptr || m_pEntryList->empty()) {
            EndDialog(IDCANCEL);
            return outcomeEnded;
        }
        for (const CBurnEntry& entry : *m_pEntryList) {
            CString strSource = entry.m_strAltPath.IsEmpty() ? entry.m_strPath : entry.m_strAltPath;
            CString strOnDisc = strPrefix + entry.m_strDiscName;
            // The source decides, not the disc name: source "1.bf0" with disc name "a.dat" is
            // written as "a.dat.bf0". The comparison is case-sensitive, so ".BF0" does not match.
            if (m_bKeepBf0 && strSource.Right(4) == ".bf0")
                strOnDisc += ".bf0";
            if (!AddFile(strOnDisc, strSource))
                return outcomeFailed;
        }
    } else if (m_bVolumeSet) {
        if (m_pSourceList == nullptr || m_pSourceList->IsEmpty()) {
            EndDialog(IDCANCEL);
            return outcomeEnded;
        }
        for (INT_PTR i = 0; i < m_pSourceList->GetSize(); i++) {
            if (!AddFile(strPrefix + m_pDiscNameList->GetAt(i), m_pSourceList->GetAt(i)))
                return outcomeFailed;
        }
    } else {
        // The single file does not use the folder prefix. Its own disc path wins over the source's
        // file name, and the name is made unique by itself.
        CString strName = m_strDiscPath.IsEmpty() ? FileNameOf(m_strSourceFile) : WithoutRoot(m_strDiscPath);
        if (!AddFile("\\" + UniqueOnDisc(strRoot, strName), m_strSourceFile))
            return outcomeFailed;
    }
    // Extra files are added in all three modes, after the main ones, under the folder prefix.
    if (m_pExtraFiles != nullptr) {
        for (INT_PTR i = 0; i < m_pExtraFiles->GetSize(); i++) {
            if (!AddFile(strPrefix + FileNameOf(m_pExtraFiles->GetAt(i)), m_pExtraFiles->GetAt(i)))
                return outcomeFailed;
        }
    }
    return outcomeDone;
}

void CBurnDlg::StartWrite()
{
    // Drops the reason of an earlier attempt, so that GetFailure can't report it for this one.
    m_strFailure.Empty();
    if (!SetUpWriter()) {
        CString strText = ResourceText(IDS_BURN_SETUP_FAILED);
        ShowMessage(strText);
        EnterFailedState(strText, TRUE);
        return;
    }
    // Both other outcomes are already dealt with: the failure was shown or the dialog was ended.
    if (AddFilesToDisc() != outcomeDone)
        return;
    if (!(m_bUseDVD ? m_dvd.StartWriting() : m_cd.StartWriting())) {
        CString strText = ResourceText(IDS_BURN_START_FAILED);
        ShowMessage(strText);
        EnterFailedState(strText, TRUE);
        return;
    }
    // Opened only after the control has accepted the write, so a failed start shows no burning
    // animation.
    m_animate.Open(IDR_AVI_BURNING);
}

void CBurnDlg::EnterFailedState(LPCSTR pszWhy, BOOL bCanWriteAgain)
{
    // There is no write left to abort, so the next OnCancel has to end the dialog directly; this
    // flag makes it do so, and the button's caption changes to match.
    m_bCancelled = TRUE;
    m_strFailure = pszWhy;
    SetDlgItemText(IDC_BURN_CANCEL, ResourceText(IDS_BURN_CLOSE));
    EnableCancel(TRUE);
    if (bCanWriteAgain) {
        m_bFailed = TRUE;
        GetDlgItem(IDC_BURN_WRITE_AGAIN)->EnableWindow(TRUE);
    }
    // One line in the run log.
    CString strWhy = pszWhy;
    // Error texts can span several lines; "A\nB\n" becomes "A B" after the trim.
    strWhy.Replace('\n', ' ');
    strWhy.TrimRight();
    LogPrintf("Writing the disc failed: %s", (LPCSTR)strWhy);
    // Nobody will press Write again or Close for an unattended job.
    if (m_bUnattended)
        EndDialog(IDCANCEL);
}

void CBurnDlg::OnCancel()
{
    // Tested before the button's state: after a first Cancel the button is disabled, yet Esc or
    // the close box still ends the dialog while the abort is pending.
    if (m_bCancelled) {
        EndDialog(IDCANCEL);
        return;
    }
    // Esc and the close box are Cancel: while it is disabled (erasing, closing), they wait too.
    if (!GetDlgItem(IDC_BURN_CANCEL)->IsWindowEnabled())
        return;
    // The flag is set before Abort, so whatever runs during that call already sees the write as
    // cancelled.
    m_bCancelled = TRUE;
    EnableCancel(FALSE);
    if (m_bUseDVD)
        m_dvd.Abort();
    else
        m_cd.Abort();
}

void CBurnDlg::OnWriteAgain()
{
    // Disabled before the reload, whose wait keeps handling messages; a second press could
    // otherwise start another write inside this one.
    GetDlgItem(IDC_BURN_WRITE_AGAIN)->EnableWindow(FALSE);
    if (m_bFailed) {
        // The status is set first because the tray pause and the wait for the disc can take many
        // seconds.
        ShowStatus(ResourceText(IDS_DISC_RELOAD));
        ReloadDisc(m_bUseDVD);
    }
    // The new write can be cancelled again.
    m_bCancelled = FALSE;
    SetDlgItemText(IDC_BURN_CANCEL, m_strCancelText);
    StartWrite();
}

BOOL CBurnDlg::OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
{
    const DEV_BROADCAST_VOLUME* pVolume = (const DEV_BROADCAST_VOLUME*)dwData;
    // An event counts only while ReloadDisc is waiting for that kind; at other times media changes
    // leave m_mediaEvent alone.
    BOOL bAwaited = (nEventType == DBT_DEVICEARRIVAL && m_bWaitArrival) ||
                    (nEventType == DBT_DEVICEREMOVECOMPLETE && m_bWaitRemoval);
    // The device type has to be checked before dbcv_flags, which exists only in the volume form of
    // the structure. The media flag then tells a disc change from a drive being added or removed.
    if (bAwaited && pVolume != nullptr && pVolume->dbcv_devicetype == DBT_DEVTYP_VOLUME &&
        (pVolume->dbcv_flags & DBTF_MEDIA))
        m_mediaEvent.Reset();
    return TRUE;
}

void CBurnDlg::OnDestroy()
{
    HANDLE hMainThread = AfxGetApp() != nullptr ? AfxGetApp()->m_hThread : nullptr;
    // The priority belongs to the main thread, not the dialog, and would outlast it if it were not
    // put back here.
    if (m_bPrioritySaved && IsThreadAlive(hMainThread))
        ::SetThreadPriority(hMainThread, m_nSavedPriority);
    CDialog::OnDestroy();
}

BOOL CBurnDlg::MoveTray(BOOL bDvd, BOOL bClose)
{
    if (bDvd)
        return m_dvd.MoveTray(bClose);
    // The CD control has separate calls for the two directions, while the DVD control takes the
    // direction as an argument.
    return bClose ? m_cd.CloseTray() : m_cd.OpenTray();
}

void CBurnDlg::ReloadDisc(BOOL bDvd)
{
    MoveTray(bDvd, FALSE);
    ::Sleep(m_dwTrayPauseMs);
    m_bWaitRemoval = FALSE;
    // The flag and the event are set before the tray closes, so an arrival reported during the
    // closing is not lost. OnDeviceChange signals the disc's return by resetting the event, not by
    // setting it.
    m_bWaitArrival = TRUE;
    m_mediaEvent.Set();
    MoveTray(bDvd, TRUE);
    // The wait is limited, by default to 30000 ms, so a drive that reports no arrival can't hold
    // the dialog for ever. Its result is not used: the caller goes on after a timeout too.
    m_mediaEvent.Wait(m_dwMediaWaitMs);
    // After a timeout the event is still set; resetting it leaves the same state as an arrival
    // would.
    m_mediaEvent.Reset();
    m_bWaitRemoval = m_bWaitArrival = FALSE;
}

void CBurnDlg::ShowStatus(LPCSTR pszText)
{
    SetDlgItemText(IDC_BURN_STATUS, pszText);
}

void CBurnDlg::ShowMessage(LPCSTR pszText)
{
    // Stored before the box opens, so GetFailure has a reason even on the paths that end the
    // dialog without EnterFailedState, such as a control that can't be created.
    m_strFailure = pszText;
    AfxMessageBox(pszText, MB_OK);
}

void CBurnDlg::EnableCancel(BOOL bEnable)
{
    GetDlgItem(IDC_BURN_CANCEL)->EnableWindow(bEnable);
}
