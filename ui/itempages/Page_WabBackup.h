// CPage_WabBackup: the Address Book item's backup page: where this user's address book file is,
// with buttons to open it and its folder; its size (one file) goes into the summary at each
// activation.
#pragma once

#include "ui/itempages/ItemPage.h"

class CPage_WabBackup : public CItemPage
{
public:
    CPage_WabBackup();

    void OnSetActive() override;

    CString m_strPath;   // 1025

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOpenBook();
    afx_msg void OnOpenFolder();
    DECLARE_MESSAGE_MAP()
};
