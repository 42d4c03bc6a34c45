// The main dialog's part of the update check: starting it, and reading the update description.
#include "ui/wizard/VaultraDlg.h"

#include "controls/ProgressNoteDlg.h"
#include "controls/WebLinkDlg.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DataApplicationList.h"
#include "engine/ProjectData.h"
#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "transfer/HttpDownloadDlg.h"

#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "foundation/XmlDoc.h"
#include "mfc/Exception.h"
#include "resources/ResourceIds.h"
#include "transfer/UpdateCheck.h"
#include "zip/DeviceName.h"

#include <shlwapi.h>

namespace {

// The version number of this program; an offered UpdateID above it is newer.
const int kProgramVersion = 50;
const double kSecondsPerDay = 86400.0;
// Rounds a whole number of hours that floating point fell just short of.
const double kHourRounding = 0.000005787037037037037;
const char kDefinitionsFile[] = "main.zpc";

// The days from the stored time to now; FALSE when the stored time is no date (never set).
BOOL DaysSince(DWORD dwStored, double& dDays)
{
    if (dwStored == 0)
        return FALSE;
    dDays = ((double)CProjectData::Now() - (double)dwStored) / kSecondsPerDay;
    return TRUE;
}

DWORD NowStamp()
{
    return (DWORD)CProjectData::Now();
}

// The version of the installed program definitions; 0 when there are none that read.
int InstalledDefinitionsVersion()
{
    int nVersion = 0;
    CString strVersion;
    if (GetBackupManager().LoadProgramDefinitions(nVersion, strVersion))
        return nVersion;
    CDataApplicationList list;
    return list.LoadZpcFile(GetAppFilePath(CString("Scrivo\\") + kDefinitionsFile)) ? list.m_nVersion : 0;
}

// Puts the downloaded definitions in place of the installed ones, only when they load whole; the
// installed file is replaced through a new file beside it, so that it is never left half written.
BOOL InstallDefinitions(const CString& strDownloaded)
{
    CDataApplicationList check;
    if (!check.LoadZpcFile(strDownloaded)) {
        LogPrintf("The downloaded program definitions %s do not load: the installed ones stay", (LPCSTR)strDownloaded);
        ::DeleteFileA(strDownloaded);
        return FALSE;
    }
    const CString strTarget = GetAppFilePath(CString("Scrivo\\") + kDefinitionsFile);
    const CString strNew = strTarget + ".new";
    if (!::CopyFileA(strDownloaded, strNew, FALSE) ||
        !::MoveFileExA(strNew, strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        LogPrintf("Failed to install the program definitions %s: error %lu", (LPCSTR)strTarget, ::GetLastError());
        ::DeleteFileA(strNew);
        return FALSE;
    }
    return TRUE;
}

// The text of the child of the main element, when it has one.
BOOL ReadChild(CXmlDoc& doc, LPCSTR pszName, CString& strText)
{
    doc.ResetChildPosition();
    if (!doc.FindNextChild(pszName))
        return FALSE;
    strText = doc.GetElementText(doc.GetChildPosition());
    return TRUE;
}

// The offer names the file the download is saved as, in the cache folder: a plain name only,
// never a path that could lead elsewhere nor a device.
BOOL IsPlainFileName(const CString& strName)
{
    if (strName.IsEmpty() || strName.FindOneOf("\\/:*?\"<>|") >= 0 || strName.Right(1) == "." || strName.Right(1) == " ")
        return FALSE;
    for (int i = 0; i < strName.GetLength(); ++i) {
        if ((BYTE)strName[i] < 32)
            return FALSE;
    }
    return !IsDeviceName(strName);
}

}  // namespace

BOOL CVaultraDlg::Download(LPCSTR pszUrl, LPCSTR pszTarget)
{
    // The download dialog asks nothing: it shows the transfer and ends by itself.
    CHttpDownloadDlg dlg(this);
    dlg.m_sURL = pszUrl;
    dlg.m_sFileToDownloadInto = pszTarget;
    return dlg.DoModal() == IDOK;
}

BOOL CVaultraDlg::StartUpdateThread()
{
    if (IsThreadAlive(m_pUpdateThread))
        return TRUE;
    EndUpdateThread();
    m_pUpdateThread = AfxBeginThread(UpdateCheckThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pUpdateThread == nullptr) {
        LogPrintf("Fail to create Thread Download Manger");
        LogPrintf("Line number : %d File : %s", __LINE__, __FILE__);
        return FALSE;
    }
    m_pUpdateThread->m_bAutoDelete = FALSE;
    m_pUpdateThread->ResumeThread();
    return TRUE;
}

void CVaultraDlg::OfferProgramUpdate(LPCSTR pszDownloadUrl, LPCSTR pszMoreInfoUrl, LPCSTR pszFileName)
{
    LogPrintf("A newer program is offered: %s (%s), saved as %s", pszDownloadUrl, pszMoreInfoUrl, pszFileName);
    const CString strMoreInfo = pszMoreInfoUrl;
    if (CPromptLayer::Ask("NewVersion", "A newer version is available", IDCANCEL, [this, &strMoreInfo] {
            CWebLinkDlg dlg(strMoreInfo, this);
            return (int)dlg.DoModal();
        }) != IDOK)
        return;
    const CString strTarget = GetCacheFolder(pszFileName);
    if (!Download(pszDownloadUrl, strTarget))
        return;
    CSystemActions::Current().ShellExecute(m_hWnd, "open", strTarget, nullptr, nullptr, SW_SHOWNORMAL);
    // The program quits while the installer runs.
    SendMessageToDescendants(WM_CLOSE, 0, 0, TRUE);
    StopMyFilesSizeScan();
    EndDialog(IDOK);
}

BOOL CVaultraDlg::UpdateProgramDefinitions(int nVersion, LPCSTR, LPCSTR pszFileUrl, int)
{
    LogPrintf("Program definitions %d are offered at %s", nVersion, pszFileUrl);
    if ((unsigned)nVersion <= (unsigned)InstalledDefinitionsVersion())
        return FALSE;
    const CString strTarget = GetCacheFolder(kDefinitionsFile);
    if (!Download(pszFileUrl, strTarget))
        return FALSE;
    if (!InstallDefinitions(strTarget))
        return FALSE;
    GetCurrentJob().SetSelectionWord(CCurrentJob::wordAppsLoaded, FALSE);
    // The applications page reloads its list now when it shows; otherwise when it shows next.
    if (m_pages.GetSafeHwnd() != nullptr && m_pages.GetCurrentPageDlg() == IDD_PAGE_BACKUP_APPS) {
        if (CGPageDlg* pPage = dynamic_cast<CGPageDlg*>(
                CWnd::FromHandlePermanent(m_pages.GetPageDlgHandle(IDD_PAGE_BACKUP_APPS))))
            pPage->OnSetActive();
    }
    return TRUE;
}

void CVaultraDlg::RunAutomaticUpdateCheck()
{
    if (GetRunOptions().bUnattended)
        return;
    CSettings& settings = GetGlobals().m_settings;
    double dDays = 0;
    if (!DaysSince(settings.m_dwLTLong, dDays)) {
        settings.m_dwLTLong = NowStamp();
        return;
    }
    const BOOL bDue = (settings.m_nUpgrade == 1 && dDays > 7.0) || (settings.m_nUpgrade == 2 && dDays > 29.0);
    if (!bDue)
        return;
    m_wCheckProgramUpdates = 1;
    settings.m_dwLTLong = NowStamp();
    StartUpdateThread();
}

LRESULT CVaultraDlg::OnCheckUpdateNow(WPARAM, LPARAM)
{
    if (m_pUpdateNote != nullptr)
        return 0;
    CProgressNoteDlg* pNote = new CProgressNoteDlg;
    if (!pNote->Create(this)) {
        delete pNote;
        return 0;
    }
    pNote->ShowWindow(SW_SHOW);
    m_pUpdateNote = pNote;
    StartUpdateThread();
    return 0;
}

LRESULT CVaultraDlg::OnDefinitionsCheck(WPARAM, LPARAM)
{
    CSettings& settings = GetGlobals().m_settings;
    double dDays = 0;
    if (!DaysSince(settings.m_dwLastUpdateTime, dDays)) {
        settings.m_dwLastUpdateTime = NowStamp();
        return 0;
    }
    const int nHours = (int)(dDays * 24.0 + kHourRounding);
    if (nHours > 24) {
        settings.m_dwLastUpdateTime = NowStamp();
        m_wCheckProgramUpdates = 0;
        return OnCheckUpdateNow(0, 0);
    }
    if (nHours < 0)
        settings.m_dwLastUpdateTime = NowStamp();
    if (m_pUpdateNote == nullptr)
        AfxMessageBox(IDS_UPDATE_NOTHING_NEW, MB_OK | MB_ICONINFORMATION);
    return 0;
}

void CVaultraDlg::EndUpdateThread()
{
    if (m_pUpdateThread == nullptr)
        return;
    // It posted its last message: it is ending. Suspending it instead could freeze the program
    // when it holds the heap or the log lock.
    ::WaitForSingleObject(m_pUpdateThread->m_hThread, INFINITE);
    delete m_pUpdateThread;
    m_pUpdateThread = nullptr;
}

BOOL CVaultraDlg::CloseUpdateNote()
{
    if (m_pUpdateNote == nullptr)
        return FALSE;
    if (m_pUpdateNote->m_hWnd != nullptr) {
        m_pUpdateNote->EndDialog(IDOK);
        m_pUpdateNote->DestroyWindow();
    }
    delete m_pUpdateNote;
    m_pUpdateNote = nullptr;
    return TRUE;
}

BOOL CVaultraDlg::EndCancelledCheck(WPARAM wThreadId)
{
    for (auto it = m_cancelledChecks.begin(); it != m_cancelledChecks.end(); ++it) {
        if (wThreadId != 0 && (*it)->m_nThreadID == (DWORD)wThreadId) {
            ::WaitForSingleObject((*it)->m_hThread, INFINITE);
            delete *it;
            m_cancelledChecks.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

void CVaultraDlg::OnDestroy()
{
    CloseUpdateNote();
    // A check still under way may wait long on the network: it is left to the end of the
    // program, and its message to this window is lost.
    if (!IsThreadAlive(m_pUpdateThread))
        EndUpdateThread();
    for (CWinThread* pCancelled : m_cancelledChecks) {
        if (!IsThreadAlive(pCancelled))
            delete pCancelled;
    }
    m_cancelledChecks.clear();
    CDialog::OnDestroy();
}

LRESULT CVaultraDlg::OnUpdateNotFetched(WPARAM wParam, LPARAM)
{
    if (EndCancelledCheck(wParam))
        return 0;
    if (wParam == 0 && m_pUpdateThread != nullptr) {
        // Cancel in the note: the person does not wait for the network, and what the check
        // brings, now or later, is not acted on.
        m_cancelledChecks.push_back(m_pUpdateThread);
        m_pUpdateThread = nullptr;
    }
    EndUpdateThread();
    m_wCheckProgramUpdates = 1;
    if (CloseUpdateNote())
        AfxMessageBox(IDS_UPDATE_NOTHING_NEW, MB_OK | MB_ICONINFORMATION);
    return 0;
}

LRESULT CVaultraDlg::OnUpdateDownloaded(WPARAM wParam, LPARAM)
{
    if (EndCancelledCheck(wParam))
        return 0;
    EndUpdateThread();
    const BOOL bManual = CloseUpdateNote();
    const CString strPath = GetCacheFolder("update.xml");
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return 0;
    CXmlDoc doc;
    if (!doc.LoadFile(strPath)) {
        LogPrintf("Failed to open Update XML file");
        LogPrintf("Line number : %d File : %s", __LINE__, __FILE__);
        // A person who asked is told that nothing came of it.
        if (bManual)
            AfxMessageBox(IDS_UPDATE_NOTHING_NEW, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    BOOL bInstalled = FALSE;
    if (doc.FindNext("Main")) {
        if (m_wCheckProgramUpdates == 1 && doc.FindNextChild("Update") && doc.EnterChild()) {
            CString strId;
            if (ReadChild(doc, "UpdateID", strId) && ::StrToIntA(strId) > kProgramVersion) {
                CString strDownloadUrl;
                CString strMoreInfoUrl;
                CString strFileName;
                if (!ReadChild(doc, "EXEDownloadURL", strDownloadUrl) || !ReadChild(doc, "MoreInfoURL", strMoreInfoUrl) ||
                    !ReadChild(doc, "EXEFileName", strFileName)) {
                    LogPrintf("The update offers a newer program without its address, page or file name");
                } else if (!IsPlainFileName(strFileName)) {
                    LogPrintf("The update offers the file name \"%s\", which is not a plain file name", (LPCSTR)strFileName);
                } else {
                    OfferProgramUpdate(strDownloadUrl, strMoreInfoUrl, strFileName);
                    return 0;
                }
                // An offer that cannot be taken up: a person who asked is told that nothing came of it.
                if (bManual)
                    AfxMessageBox(IDS_UPDATE_NOTHING_NEW, MB_OK | MB_ICONINFORMATION);
                return 0;
            }
            doc.LeaveChild();
        }
        doc.ResetPosition();
        doc.FindNext("Main");
        CString strVersion;
        if (doc.FindNextChild("ScriptFile") && doc.EnterChild() && ReadChild(doc, "Version", strVersion)) {
            CString strInfoUrl;
            CString strFileUrl;
            if (ReadChild(doc, "InfoURL", strInfoUrl) && ReadChild(doc, "ScriptFileURL", strFileUrl))
                bInstalled = UpdateProgramDefinitions(::StrToIntA(strVersion), strInfoUrl, strFileUrl, 0);
        }
    }
    if (bManual)
        AfxMessageBox(bInstalled ? IDS_UPDATE_DEFINITIONS_INSTALLED : IDS_UPDATE_NOTHING_NEW, MB_OK | MB_ICONINFORMATION);
    return 0;
}
