/*
 * Puts a shell folder tree in the place of a placeholder control when the dialog opens and, on OK,
 * copies the selected path to m_strFolder before the base handler runs. The opener must set
 * m_strPrompt before the dialog is shown, because it is read once, in OnInitDialog.
 */
#include "ui/dialogs/TreeSelectDlg.h"

#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"

CTreeSelectDlg::CTreeSelectDlg(CWnd* pParentWnd) : CSmallDialog(IDD_TREE_SELECT, pParentWnd)
{
}

BOOL CTreeSelectDlg::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    SetDlgItemText(IDC_TREE_SELECT_TEXT, m_strPrompt);
    if (!m_tree.Create(0x50800027, PlaceholderRect(this, IDC_TREE_SELECT_PLACE), this, IDC_TREE_SELECT_TREE)) {
        LogPrintf("Failed to create Tree Control view\n");
        return TRUE;
    }
    // Changes the z-order only: the tree goes right behind the placeholder, so Tab reaches it at
    // that point.
    m_tree.SetWindowPos(GetDlgItem(IDC_TREE_SELECT_PLACE), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A folder is chosen, not ticked: the check boxes go once the tree has its state images.
    m_tree.Intilize();
    m_tree.EnableCheckBoxs(FALSE);
    m_tree.SetSystemImageList();
    m_tree.Fill(nullptr, FALSE, GetGlobals().m_settings.m_nShowHiddenFolders != 0);
    return TRUE;
}

void CTreeSelectDlg::OnOK()
{
    // Without a tree window m_strFolder keeps its former value.
    if (m_tree.m_hWnd != nullptr)
        m_strFolder = m_tree.GetSelectedPath();
    CSmallDialog::OnOK();
}
