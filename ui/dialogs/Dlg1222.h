// CDlg1222: the properties of a mail folder of an Outlook Express identity, as the opener sets
// them: the folder's name, its mailbox file and where that lies, its size and how many messages
// it holds.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg1222 : public CSmallDialog
{
public:
    explicit CDlg1222(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strFolderName;
    CString m_strFileName;
    CString m_strPath;
    CString m_strSize;
    int m_nMessages;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
