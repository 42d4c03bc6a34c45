// The main dialog's part of the update check: starting it, and reading the update description.
#include "ui/VaultraDlg.h"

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
}

BOOL CVaultraDlg::UpdateProgramDefinitions(int nVersion, LPCSTR, LPCSTR pszFileUrl, int)
{
    LogPrintf("Program definitions %d are offered at %s", nVersion, pszFileUrl);
    return FALSE;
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

void CVaultraDlg::OnDestroy()
{
    CloseUpdateNote();
    // A check still under way may wait long on the network: it is left to the end of the
    // program, and its message to this window is lost.
    if (!IsThreadAlive(m_pUpdateThread))
        EndUpdateThread();
    CDialog::OnDestroy();
}

LRESULT CVaultraDlg::OnUpdateNotFetched(WPARAM, LPARAM)
{
    EndUpdateThread();
    if (CloseUpdateNote())
        AfxMessageBox(IDS_UPDATE_NOTHING_NEW, MB_OK | MB_ICONINFORMATION);
    return 0;
}

LRESULT CVaultraDlg::OnUpdateDownloaded(WPARAM, LPARAM)
{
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
                    !ReadChild(doc, "EXEFileName", strFileName))
                    return 0;
                if (!IsPlainFileName(strFileName)) {
                    LogPrintf("The update offers the file name \"%s\", which is not a plain file name", (LPCSTR)strFileName);
                    return 0;
                }
                OfferProgramUpdate(strDownloadUrl, strMoreInfoUrl, strFileName);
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
