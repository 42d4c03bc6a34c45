/*
 * Shows a file error and turns the button pressed into the result of DoModal. The three texts are
 * set by the opener beforehand and reach the controls through DoDataExchange.
 */
#include "ui/dialogs/Dlg147.h"

#include "engine/ItemErrors.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CDlg147, CSmallDialog)
    ON_BN_CLICKED(IDC_FILE_ERROR_RETRY, OnRetry)
    ON_BN_CLICKED(IDC_FILE_ERROR_SKIP, OnSkip)
END_MESSAGE_MAP()

CDlg147::CDlg147(CWnd* pParentWnd) : CSmallDialog(IDD_FILE_ERROR, pParentWnd)
{
}

void CDlg147::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE_ERROR_SHORT, m_strShortText);
    DDX_Text(pDX, IDC_FILE_ERROR_LONG, m_strLongText);
    DDX_Text(pDX, IDC_FILE_ERROR_PATH, m_strPath);
}

BOOL CDlg147::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    // Focus on Retry, not on the path (whose text would show selected).
    GotoDlgCtrl(GetDlgItem(IDC_FILE_ERROR_RETRY));
    // FALSE keeps the focus set above; after TRUE the dialog manager would give it to the first
    // control.
    return FALSE;
}

void CDlg147::OnRetry()
{
    EndDialog(fileRetry);
}

void CDlg147::OnSkip()
{
    EndDialog(fileSkip);
}
