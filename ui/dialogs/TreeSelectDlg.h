// CTreeSelectDlg: picks a folder in a tree of the shell's folders (from the desktop, hidden folders
// as the preferences show them), under a prompt the opener sets. OK gives the selected folder's
// path.
#pragma once

#include "controls/ShellFolderTree.h"
#include "ui/dialogs/SmallDialog.h"

class CTreeSelectDlg : public CSmallDialog
{
public:
    explicit CTreeSelectDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strPrompt;
    CString m_strFolder;
    CShellFolderTree m_tree;
};
