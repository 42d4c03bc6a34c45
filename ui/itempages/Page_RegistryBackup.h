// CPage_RegistryBackup: the registry item's backup page: the whole registry, or only the keys the
// user lists (picked in the key dialog, which hands each key over as it is added); both kept in the
// current job, which the registry item reads.
#pragma once

#include "mfc/DWordArray.h"
#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CPage_RegistryBackup : public CItemPage
{
public:
    // The image of the rows in the shared item images.
    static const int kKeyImage = 42;

    CPage_RegistryBackup();

    void OnSetActive() override;

    CItemCheckList& GetList() { return m_list; }
    // A key the key dialog added: listed, and kept in the job, unless it is empty or listed
    // already (keys are compared without regard to case, as the registry names them).
    void AddKey(LPCSTR pszKey);

    int m_nScope;   // 0 the whole registry, 1 the listed keys

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnScopeChanged();
    afx_msg void OnAddKeys();
    afx_msg void OnRemoveKey();
    afx_msg void OnClearKeys();
    afx_msg LRESULT OnKeyChosen(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void InsertRow(LPCSTR pszKey);
    // The row's key out of the list and the job, then the row.
    void RemoveRow(int nRow);

    CItemCheckList m_list;
    CDWordArray m_addedRows;   // rows added while the key dialog is open
    BOOL m_bFilled;
};
