/*
 * Shows a registry tree in a resizable dialog and hands over keys one at a time: each press of Add
 * records the selected key's path and sends it to the window that opened the dialog, which stays
 * open for more. Without a tree window the dialog still opens, but Add does nothing.
 */
#include "ui/dialogs/RegKeySelectDlg.h"

#include "foundation/RunLog.h"
#include "mfc/MessageMap.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"

BEGIN_MESSAGE_MAP(CRegKeySelectDlg, CResizableDialog)
    ON_BN_CLICKED(IDC_REG_KEY_ADD, OnAdd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CRegKeySelectDlg::CRegKeySelectDlg(CWnd* pParentWnd) : CResizableDialog(IDD_REG_KEY_SELECT, pParentWnd)
{
}

BOOL CRegKeySelectDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_look.Apply(this);
    if (!m_tree.Create(0x50800007, PlaceholderRect(this, IDC_REG_KEY_PLACE), this, IDC_REG_KEY_TREE)) {
        CPromptLayer::MessageBox("Failed to create Tree Control view\n", nullptr, MB_OK, m_hWnd);
    } else {
        // Puts the tree directly behind its placeholder in the window order, which the Tab key
        // follows; position and size stay as created.
        m_tree.SetWindowPos(GetDlgItem(IDC_REG_KEY_PLACE), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Anchored at both corners, the tree grows with the dialog, while the buttons below only
        // move with its lower right corner.
        AddAnchor(m_tree.m_hWnd, kTopLeft, kBottomRight);
    }
    for (int nID : {IDC_REG_KEY_ADD, IDOK, IDCANCEL})
        AddAnchor(nID, kBottomRight);
    return TRUE;
}

void CRegKeySelectDlg::OnAdd()
{
    if (m_tree.m_hWnd == nullptr)
        return;
    HTREEITEM hItem = (HTREEITEM)m_tree.SendMessage(TVM_GETNEXTITEM, TVGN_CARET, 0);
    if (hItem == nullptr)
        return;
    // The computer at the top is no key.
    CString strPath = m_tree.GetItemPath(hItem);
    if (strPath.IsEmpty())
        return;
    m_chosenKeys.Add(strPath);
    // The window that opened the dialog (a page), not the top-level window that owns it.
    HWND hParent = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : ::GetParent(m_hWnd);
    // Sent, not posted: the pointer refers to a local string, valid only until the call returns,
    // so a receiver that keeps the path must copy it.
    if (hParent != nullptr)
        ::SendMessageA(hParent, WM_REGKEY_CHOSEN, 0, (LPARAM)(LPCSTR)strPath);
}

HBRUSH CRegKeySelectDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = m_look.CtlColor(pDC, nCtlColor);
    // The dialog's own look decides first; the base class colours whatever it gives no brush for.
    return hBrush != nullptr ? hBrush : CResizableDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
