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

void CDlg293::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Read whole: a size past 4 GB must not come back as its low 32 bits ("5 GB" as 1 GB).
    ULONGLONG uBytes = ParseSizeText(m_strSize);
    if (uBytes < kSmallest || uBytes > kLargest) {
        CPromptLayer::MessageBox(LoadText(IDS_SPLIT_SIZE_RANGE), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        GotoDlgCtrl(GetDlgItem(IDC_SPLIT_SIZE));
        return;
    }
    CCurrentJob& job = GetCurrentJob();
    job.m_strMediaSize3 = m_strSize;
    job.m_nVolumeSize0 = (int)std::min(uBytes, kLargestKept);
    EndDialog(IDOK);
}
