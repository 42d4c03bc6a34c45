#include "ui/VaultraDlg.h"

#include "foundation/StartArgument.h"
#include "resources/ResourceIds.h"

CVaultraDlg::CVaultraDlg(CWnd* pParent)
    : CDialog(IDD_VAULTRA_DIALOG, pParent),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_VAULTRA))),
      m_strBackupToOpen(GetStartArgument().GetPath())
{
}

BOOL CVaultraDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}
