// CRegKeySelectDlg: picks registry keys for a backup from a tree of the registry, several in one
// run: Add hands the selected key's path to the window that opened it at once (WM_REGKEY_CHOSEN;
// the owner when none was given) and keeps
// it in the list of chosen keys; the dialog stays open for more. Resizable: the tree grows with it,
// the buttons keep to its bottom-right corner.
#pragma once

#include "controls/registryxmlTree.h"
#include "mfc/StringArray.h"
#include "platform/ResizableDialog.h"
#include "ui/dialogs/DialogLook.h"

// Sent to the parent for each key added: wParam 0, lParam the key path (LPCSTR, valid during the
// call).
#define WM_REGKEY_CHOSEN (WM_USER + 110)

class CRegKeySelectDlg : public CResizableDialog
{
public:
    explicit CRegKeySelectDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CStringArray m_chosenKeys;
    registryxmlTree m_tree;

protected:
    afx_msg void OnAdd();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CDialogLook m_look;
};
