// CPage_FavoritesBackup: the Favorites item's backup page: every favourite is backed up, so the
// page shows how many there are and their size (read once, a waiting notice meanwhile) and opens
// the Favorites folder.
#pragma once

#include "ui/itempages/ItemPage.h"

class CPage_FavoritesBackup : public CItemPage
{
public:
    CPage_FavoritesBackup();

    void OnSetActive() override;

    CString m_strCount;   // 1022
    CString m_strSize;    // 1023

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOpenFolder();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bLoaded;
};
