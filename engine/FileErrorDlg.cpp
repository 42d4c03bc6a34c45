/*
 * Asks what to do about a file that cannot be read, and records question and answer in the job's
 * report. ShowFileError fills the dialog's texts, writes them to the report, and then lets the
 * prompt layer run the dialog. The button handlers end it with the code that travels back through
 * DoModal to the caller.
 */
#include "engine/FileErrorDlg.h"

#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "foundation/LogText.h"
#include "mfc/MessageMap.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CFileErrorDlg, CDialog)
    ON_BN_CLICKED(IDC_FILE_ERROR_RETRY, OnRetry)
    ON_BN_CLICKED(IDC_FILE_ERROR_SKIP, OnSkip)
END_MESSAGE_MAP()

CFileErrorDlg::CFileErrorDlg(CWnd* pParentWnd) : CDialog(IDD_FILE_ERROR, pParentWnd)
{
}

BOOL CFileErrorDlg::OnInitDialog()
{
    // The base call comes first, before the controls are filled.
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FILE_ERROR_SHORT, m_strShortText);
    SetDlgItemText(IDC_FILE_ERROR_LONG, m_strLongText);
    SetDlgItemText(IDC_FILE_ERROR_PATH, m_strPath);
    // Focus on Retry, not on the path (whose text would show selected).
    GotoDlgCtrl(GetDlgItem(IDC_FILE_ERROR_RETRY));
    // FALSE tells Windows that the focus has been set here; TRUE would move it to the default
    // first control.
    return FALSE;
}

void CFileErrorDlg::OnRetry()
{
    EndDialog(fileRetry);
}

void CFileErrorDlg::OnSkip()
{
    EndDialog(fileSkip);
}

namespace {

void AddReportLine(CLogText* pReport, UINT nLabelId, LPCSTR pszValue)
{
    if (pReport != nullptr)
        pReport->Printf("%s %s", (LPCSTR)LoadText(nLabelId), pszValue);
}

}  // namespace

int ShowFileError(LPCSTR pszPath, int nCode)
{
    CFileErrorDlg dlg;
    dlg.m_strShortText = GetItemErrorText(nCode);
    dlg.m_strLongText = GetItemErrorLongText(nCode);
    dlg.m_strPath = pszPath;

    // There may be no report log; the question is still asked, only nothing is recorded.
    CLogText* pReport = GetItemJobHost().GetReportLog();
    if (pReport != nullptr)
        pReport->AddLine("");
    AddReportLine(pReport, IDS_FILE_ERROR_SHORT, dlg.m_strShortText);
    AddReportLine(pReport, IDS_FILE_ERROR_LONG, dlg.m_strLongText);
    AddReportLine(pReport, IDS_FILE_ERROR_PATH, pszPath);

    CString strQuestion = dlg.m_strLongText + "\n" + pszPath;
    // The dialog's texts are set before this call, but its window is made only when the lambda
    // runs.
    int nResult = CPromptLayer::Ask("FileError", strQuestion, fileSkip, [&dlg] { return (int)dlg.DoModal(); });

    if (pReport != nullptr) {
        if (nResult == fileRetry) {
            AddReportLine(pReport, IDS_FILE_ERROR_RETRY, pszPath);
        } else if (nResult == fileSkip) {
            CString strLine = LoadText(IDS_FILE_ERROR_SKIP);
            // The path replaces the "%s" inside the loaded text, so the text itself decides where
            // the path stands.
            strLine.Replace("%s", pszPath);
            pReport->AddLine(strLine);
        } else {
            pReport->AddLineRes(IDS_FILE_ERROR_CANCEL);
        }
    }
    return nResult;
}
