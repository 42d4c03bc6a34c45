/*
 * Pulls the embedded backup out of a self-extracting program and writes it to a separate .zbm
 * file. OnBrowse fills in both paths. OnExtract then has ValidateExeFile set m_nType from the
 * marker near the program's end, and that type picks how the backup is located: at a fixed start
 * for types 0 and 1, or through the file table for type 2. Both ways end in CopyWindow, which does
 * the copying. ValidateExeFile therefore has to run before either extraction method, since
 * ExtractQOXFile reads m_nType.
 */
#include "transfer/Dlg_QOXExtract.h"

#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/FileDialog.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "transfer/ResourceText.h"
#include "transfer/SfxBuilder.h"
#include "transfer/SfxFile.h"

#include <string.h>

#include <vector>

namespace {

const char kMarkerKota[] = "!KOTA_SFX!";
const char kMarkerV1[] = "!ZEXE_SFX_V1!";
// The ten characters of kMarkerKota without the terminating zero, which the program does not carry
// and the comparison must leave out.
const int kMarkerKotaLength = 10;
const ULONGLONG kKotaStart = 288016;
const ULONGLONG kV1Start = 898320;
// Old programs end with 68 bytes after the backup.
const ULONGLONG kOldTail = 68;
const DWORD kCopyBlock = 100000;

}  // namespace

BEGIN_MESSAGE_MAP(CDlg_QOXExtract, CDialog)
    ON_BN_CLICKED(IDC_QOX_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_QOX_EXTRACT, OnExtract)
END_MESSAGE_MAP()

CDlg_QOXExtract::CDlg_QOXExtract(CWnd* pParentWnd)
    : CDialog(IDD_QOX_EXTRACT, pParentWnd), m_nType(-1), m_dwCheckPauseMs(1000), m_dwExtractPauseMs(500)
{
}

// UpdateData moves all three texts together, so a handler that writes one of them back with FALSE
// also overwrites the other two controls. OnBrowse and OnExtract therefore read the controls
// first, to keep what the user typed.
void CDlg_QOXExtract::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QOX_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_QOX_EXE_PATH, m_strExePath);
    DDX_Text(pDX, IDC_QOX_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_QOX_TARGET_PATH, m_strTargetPath);
}

void CDlg_QOXExtract::OnBrowse()
{
    CString strFilter;
    strFilter.Format("%s(*.exe)|*.exe||", (LPCSTR)ResourceText(IDS_QOX_FILTER));
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_OVERWRITEPROMPT, strFilter, m_hWnd);
    if (dlg.DoModal() != IDOK)
        return;
    UpdateData(TRUE);
    m_strExePath = dlg.GetPathName();
    CString strTarget = m_strExePath;
    int nDot = strTarget.ReverseFind('.');
    // Only a dot after the last backslash starts an extension. In C:\a.b\setup the dot is at 4 and
    // the backslash at 6, so nothing is cut and the target is based on C:\a.b\setup.zbm.
    if (nDot > strTarget.ReverseFind('\\'))
        strTarget = strTarget.Left(nDot);
    m_strTargetPath = UniqueFileName(strTarget + ".zbm");
    UpdateData(FALSE);
    GetDlgItem(IDC_QOX_EXTRACT)->EnableWindow(TRUE);
}

void CDlg_QOXExtract::ShowStatus(LPCSTR pszText)
{
    m_strStatus = pszText;
    UpdateData(FALSE);
    // The pauses and the copy run on this same thread without a message loop, so painting is
    // requested now rather than left to a later message.
    UpdateWindow();
}

void CDlg_QOXExtract::OnExtract()
{
    UpdateData(TRUE);
    if (::GetFileAttributesA(m_strExePath) == INVALID_FILE_ATTRIBUTES) {
        AfxMessageBox("EXE file does not exist");
        return;
    }
    ShowStatus("Checking EXE File...");
    ::Sleep(m_dwCheckPauseMs);
    if (!ValidateExeFile(m_strExePath)) {
        AfxMessageBox(ResourceText(IDS_QOX_NOT_SELF_EXTRACTOR));
        return;
    }
    ShowStatus(ResourceText(IDS_QOX_EXTRACTING));
    ::Sleep(m_dwExtractPauseMs);
    // m_nType was set by the ValidateExeFile call above and is 0, 1 or 2 here.
    BOOL bDone = m_nType == 0 ? ExtractQOXFile_Old() : ExtractQOXFile();
    if (!bDone) {
        LogPrintf("Fail to extract qox file");
        ShowStatus(ResourceText(IDS_QOX_FAILED));
        AfxMessageBox(m_strStatus);
        return;
    }
    ShowStatus(ResourceText(IDS_QOX_EXTRACTED));
    AfxMessageBox(m_strStatus);
    EndDialog(IDOK);
}

BOOL CDlg_QOXExtract::ValidateExeFile(LPCSTR pszPath)
{
    m_nType = -1;
    CSfxFile file;
    ULONGLONG nLength = 0;
    if (!file.OpenRead(pszPath) || !file.GetLength(nLength)) {
        m_nType = 0;
        return TRUE;
    }
    char tail[CSfxBuilder::kMarkerLength] = {};
    int nZeros = 0;
    // The length test comes first because the subtraction is unsigned and would wrap around for a
    // file shorter than the marker.
    if (nLength >= (ULONGLONG)kMarkerKotaLength && file.ReadAt(nLength - kMarkerKotaLength, tail, kMarkerKotaLength) &&
        memcmp(tail, kMarkerKota, kMarkerKotaLength) == 0) {
        m_nType = 0;
        return TRUE;
    }
    if (!CSfxBuilder::CountTrailingZeros(file, nLength, nZeros)) {
        LogPrintf("Unkown Excpetion in CDlg_QOXExtract:ValidateExeFile : File : %s", pszPath);
        return FALSE;
    }
    // Zero bytes may follow a V1 or V2 marker, so the marker is looked for in front of them. With
    // 12 trailing zeros in 1,000,000 bytes it has to end at offset 999,988.
    ULONGLONG nMarkerEnd = nLength - (ULONGLONG)nZeros;
    if (nMarkerEnd < (ULONGLONG)CSfxBuilder::kMarkerLength ||
        !file.ReadAt(nMarkerEnd - CSfxBuilder::kMarkerLength, tail, CSfxBuilder::kMarkerLength))
        return FALSE;
    if (memcmp(tail, kMarkerV1, CSfxBuilder::kMarkerLength) == 0)
        m_nType = 1;
    else if (memcmp(tail, CSfxBuilder::kMarkerV2, CSfxBuilder::kMarkerLength) == 0)
        m_nType = 2;
    // With neither marker found m_nType is still -1, which gives FALSE.
    return m_nType > 0;
}

BOOL CDlg_QOXExtract::ExtractQOXFile_Old()
{
    return ExtractFixedWindow(kKotaStart);
}

BOOL CDlg_QOXExtract::ExtractQOXFile()
{
    return m_nType == 1 ? ExtractFixedWindow(kV1Start) : ExtractLastEntry();
}

BOOL CDlg_QOXExtract::ExtractFixedWindow(ULONGLONG nStart)
{
    CSfxFile program;
    ULONGLONG nLength = 0;
    if (!program.OpenRead(m_strExePath) || !program.GetLength(nLength))
        return FALSE;
    // At least one byte of backup must lie between the start and the tail. For type 1 that means
    // 898320 + 68 + 1 = 898389 bytes. The test also keeps the subtraction below from wrapping.
    if (nLength < nStart + kOldTail + 1) {
        LogPrintf("The file %s is too short to hold a backup", (LPCSTR)m_strExePath);
        return FALSE;
    }
    return CopyWindow(program, nStart, nLength - kOldTail);
}

BOOL CDlg_QOXExtract::ExtractLastEntry()
{
    CSfxBuilder reader;
    if (reader.ReadTable(m_strExePath) != CSfxBuilder::sfxSuccess)
        return FALSE;
    // The entry is a reference obtained from reader, so reader has to stay alive until the copy
    // has used it.
    const SfxFileEntry& backup = reader.GetEntry(reader.GetCount() - 1);
    CSfxFile program;
    if (!program.OpenRead(m_strExePath))
        return FALSE;
    return CopyWindow(program, backup.m_nOffset, backup.m_nOffset + backup.m_nSize);
}

// nEnd is exclusive. The target is created before anything is read, so an error after that point
// has to remove it again.
BOOL CDlg_QOXExtract::CopyWindow(CSfxFile& program, ULONGLONG nStart, ULONGLONG nEnd)
{
    CSfxFile target;
    if (!target.CreateNew(m_strTargetPath)) {
        LogPrintf("Failed to create extract zbm file : %s", (LPCSTR)m_strTargetPath);
        AfxMessageBox("Failed to create zbm file");
        return FALSE;
    }
    std::vector<BYTE> buffer(kCopyBlock);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    CWaitCursor wait;
    BOOL bOk = program.Seek(nStart);
    for (ULONGLONG nPosition = nStart; bOk && nPosition < nEnd;) {
        // The last block is cut to what is left: a window of 250,000 bytes is read as 100,000,
        // 100,000 and 50,000.
        DWORD nWanted = (DWORD)std::min<ULONGLONG>(kCopyBlock, nEnd - nPosition);
        DWORD nRead = 0;
        // A short read counts as a failure, because the program file ended before the window did.
        bOk = program.Read(buffer.data(), nWanted, nRead) && nRead == nWanted;
        m_progress.SetPos((int)(nPosition * 100 / nEnd));
        bOk = bOk && target.Write(buffer.data(), nRead);
        nPosition += nRead;
    }
    // Flushed while the result can still turn into a failure, and closed before the deletion
    // below, which an open handle could block.
    bOk = bOk && target.Flush();
    target.Close();
    if (!bOk) {
        LogPrintf("Unkown Excpetion in CDlg_QOXExtract:ExtractQOXFile_Old : File : %s", (LPCSTR)m_strExePath);
        ::DeleteFileA(m_strTargetPath);
        return FALSE;
    }
    m_progress.SetPos(100);
    return TRUE;
}
