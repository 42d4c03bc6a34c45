#include "ui/LayoutDlg.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CLayoutDlg::CLayoutDlg(CWnd* pParent)
    : CDialog(IDD_LAYOUT, pParent), m_nLayout(GetGlobals().m_settings.m_nLayout)
{
}

BEGIN_MESSAGE_MAP(CLayoutDlg, CDialog)
    ON_BN_CLICKED(IDC_LAYOUT_NORMAL, OnChoiceClicked)
    ON_BN_CLICKED(IDC_LAYOUT_EASY, OnChoiceClicked)
END_MESSAGE_MAP()

void CLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_LAYOUT_NORMAL, m_nLayout);
}

BOOL CLayoutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowDescription();
    return TRUE;
}

void CLayoutDlg::OnChoiceClicked()
{
    UpdateData(TRUE);
    ShowDescription();
}

void CLayoutDlg::ShowDescription()
{
    CString strText;
    strText.LoadString(m_nLayout == 1 ? IDS_LAYOUT_EASY : IDS_LAYOUT_NORMAL);
    SetDlgItemText(IDC_LAYOUT_TEXT, strText);
}

void CLayoutDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    GetGlobals().m_settings.m_nLayout = m_nLayout;
    EndDialog(IDOK);
}
