// CPage_FavoritesRestore: the Favorites item's restore page: how many favourites the backup holds;
// all of them are restored.
#pragma once

#include "ui/itempages/ItemPage.h"

class CPage_FavoritesRestore : public CItemPage
{
public:
    CPage_FavoritesRestore();

    void OnSetActive() override;

    CString m_strCount;   // 1022

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    BOOL m_bFilled;
};
