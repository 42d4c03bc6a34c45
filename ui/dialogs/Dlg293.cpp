/*
 * Lets the user pick or type a split size and writes it to the current job once it passes the
 * range check. The constructor takes the job's present text as the starting value, and a refused
 * size leaves both job fields as they were.
 */
#include "ui/dialogs/Dlg293.h"

#include "engine/CurrentJob.h"
#include "foundation/Formatting.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

#include <algorithm>

namespace {

const char* const kCommonSizes[] = {"100 MB", "250 MB", "650 MB", "700 MB", "1 GB", "2 GB"};

}  // namespace

CDlg293::CDlg293(CWnd* pParentWnd) : CSmallDialog(IDD_SPLIT_SIZE, pParentWnd), m_strSize(GetCurrentJob().m_strMediaSize3)
{
}

void CDlg293::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_SPLIT_SIZE, m_strSize);
}

BOOL CDlg293::OnInitDialog()
{
    for (const char* pszSize : kCommonSizes)
        SendDlgItemMessage(IDC_SPLIT_SIZE, CB_ADDSTRING, 0, (LPARAM)pszSize);
    return CSmallDialog::OnInitDialog();
}

BOOL CDlg293::SplitSizeOf(LPCSTR pszText, DWORD& nBytes)
{
    ULONGLONG uBytes = ParseSizeText(pszText);
    if (uBytes < kSmallest || uBytes > kLargest)
        return FALSE;
    // The cap keeps the later cast to int positive: 2147483648 is accepted but kept as 2000000000,
    // where the plain value would exceed the int maximum of 2147483647.
    nBytes = (DWORD)std::min(uBytes, kLargestKept);
    return TRUE;
}

void CDlg293::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    DWORD nBytes = 0;
    if (!SplitSizeOf(m_strSize, nBytes)) {
        CPromptLayer::MessageBox(LoadText(IDS_SPLIT_SIZE_RANGE), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        GotoDlgCtrl(GetDlgItem(IDC_SPLIT_SIZE));
        return;
    }
    CCurrentJob& job = GetCurrentJob();
    job.m_strMediaSize3 = m_strSize;
    job.m_nVolumeSize0 = (int)nBytes;
    EndDialog(IDOK);
}
