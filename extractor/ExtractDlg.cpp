#include "extractor/ExtractDlg.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/TrailerCheck.h"
#include "extractor/RunFolder.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "transfer/ResourceText.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CExtractDlg, CDialog)
END_MESSAGE_MAP()

CExtractDlg::CExtractDlg(CRunFolder& folder, CWnd* pParentWnd)
    : CDialog(IDD_VAULTREX_EXTRACT, pParentWnd), m_folder(folder)
{
}

void CExtractDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VAULTREX_EXTRACT_PROGRESS, m_progress);
}

BOOL CExtractDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SetRange(0, 100, 1);
    m_progress.SetPos(0);
    m_progress.m_clrTextOnBar = RGB(0xFF, 0xFF, 0xFF);
    m_progress.m_clrTextOnBk = RGB(0xFF, 0xFF, 0xFF);
    m_progress.m_clrGradient = {0x947061, 0xCEB59B};
    m_progress.m_clrBk = 0xC8C8C8;
    m_progress.SetTextFormat("%d%%", PBS_X_PERCENT);
    return TRUE;
}

void CExtractDlg::OnOK()
{
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    switch (Extract()) {
    case outcomeOpened:
        EndDialog(IDOK);
        break;
    case outcomeRetry:
        GetDlgItem(IDOK)->EnableWindow(TRUE);
        break;
    case outcomeFailed:
        EndDialog(IDCANCEL);
        break;
    }
}

void CExtractDlg::OnExtractFileStart(SfxFileEntry* pEntry, void* pCookie)
{
    CExtractDlg* pDlg = static_cast<CExtractDlg*>(pCookie);
    // A bar per file; an empty file still shows as a whole one.
    int nUpper = pEntry->m_nSize > 0 ? (int)std::min<ULONGLONG>(pEntry->m_nSize, 0x7FFFFFFF) : 1;
    pDlg->m_progress.SetRange(0, nUpper, 1);
    pDlg->m_progress.SetPos(0);
}

void CExtractDlg::OnExtractProgress(DWORD nBytesLow, DWORD /*nBytesHigh*/, void* pCookie)
{
    CExtractDlg* pDlg = static_cast<CExtractDlg*>(pCookie);
    pDlg->m_progress.SetPos((int)std::min<DWORD>(nBytesLow, 0x7FFFFFFF));
    pDlg->m_progress.UpdateWindow();
}

CString CExtractDlg::DescribeFailure(int nCode) const
{
    CString strText;
    if (nCode == CSfxBuilder::sfxNotContainer || nCode == CSfxBuilder::sfxNoEntries) {
        strText.LoadString(IDS_VAULTREX_NO_DATA);
    } else if (nCode == CSfxBuilder::sfxCannotCreate) {
        DWORD dwError = m_reader.GetLastWriteError();
        if (dwError == ERROR_DISK_FULL || dwError == ERROR_HANDLE_DISK_FULL) {
            AfxFormatString1(strText, IDS_VAULTREX_DISK_FULL, m_folder.GetPath());
        } else {
            CString strError;
            strError.Format("%lu", dwError);
            AfxFormatString2(strText, IDS_VAULTREX_CANNOT_WRITE, m_folder.GetPath(), strError);
        }
    } else {
        strText.LoadString(IDS_VAULTREX_INTERNAL_ERROR);
    }
    return strText;
}

void CExtractDlg::Fail(const CString& strText)
{
    LogPrintf("Self-extractor: %s", (LPCSTR)strText);
    CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
    // Nothing of a failed extraction stays behind.
    m_folder.Empty();
}

CExtractDlg::Outcome CExtractDlg::Extract()
{
    CWaitCursor wait;
    // A backup opened by an attempt before stays open until now, and would be in the copy's way.
    GetBackupManager().CloseArchive();
    m_strBackupPath.Empty();
    m_strShFolderPath.Empty();
    SetDlgItemText(IDC_VAULTREX_EXTRACT_STATUS, "");
    m_reader.SetProgressCallback(OnExtractProgress);
    int nResult = m_reader.ExtractAll(m_folder.GetPath(), OnExtractFileStart, this);
    if (nResult != CSfxBuilder::sfxSuccess) {
        LogPrintf("Self-extractor: extraction ended with code %d", nResult);
        Fail(DescribeFailure(nResult));
        return outcomeFailed;
    }
    CString strDone;
    strDone.Format(IDS_VAULTREX_EXTRACTED, m_reader.GetExtractedCount());
    SetDlgItemText(IDC_VAULTREX_EXTRACT_STATUS, strDone);

    // The main program appends the shell-folder library first and the backup last.
    CString strFolder = m_folder.GetPath() + "\\";
    int nCount = m_reader.GetCount();
    m_strBackupPath = strFolder + m_reader.GetEntry(nCount - 1).m_strName;
    if (nCount > 1) {
        // The special-folder lookup falls back to this copy on a system without its own.
        m_strShFolderPath = strFolder + m_reader.GetEntry(0).m_strName;
        SetFallbackShellFolderLibrary(m_strShFolderPath);
    }
    return OpenBackup();
}

CExtractDlg::Outcome CExtractDlg::OpenBackup()
{
    // The trailer asks for a stored password; a backup of several parts cannot be carried whole.
    if (!ReadBackupTrailer(m_strBackupPath))
        return outcomeRetry;
    if (GetCurrentJob().m_nRestoreLastPart > 0) {
        Fail(ResourceText(IDS_VAULTREX_SEVERAL_PARTS));
        return outcomeFailed;
    }
    CBackupManger& manager = GetBackupManager();
    int nResult = manager.OpenBackupForRestore(m_strBackupPath);
    if (nResult == 0) {
        // Every item and identity now works on the restore side; the progress page names the file.
        manager.SetMode(1);
        GetCurrentJob().SetRestoreSource(m_strBackupPath);
        return outcomeOpened;
    }
    if (nResult != 11) {
        CPromptLayer::MessageBox(ResourceText(IDS_VAULTREX_OPEN_FAILED), nullptr, MB_OK | MB_ICONERROR, m_hWnd);
    }
    return outcomeRetry;
}
