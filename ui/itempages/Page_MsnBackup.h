// CPage_MsnBackup: the MSN item's backup page: the current MSN user with the choice of another,
// the parts of that user's data in a check list, their size and the estimate of the backup's size
// (60 % of it), kept in the summary; a notice while this Windows user has no MSN users (looked for
// again at each activation).
#pragma once

#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CMsnItem;

class CPage_MsnBackup : public CItemPage
{
public:
    // The estimated bytes of the parts of fixed size, by their row codes.
    static const ULONGLONG kSettingsBytes = 1298;
    static const ULONGLONG kAccountsBytes = 1639;
    static const ULONGLONG kAddressBookBytes = 702491;

    CPage_MsnBackup();

    void OnSetActive() override;

    CItemCheckList& GetList() { return m_list; }
    // The size and count of the ticked rows into the summary and the page's texts.
    void UpdateSummary();

    CString m_strAccount;    // 1208
    CString m_strSize;       // 1162
    CString m_strEstimate;   // 1163

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChooseUser();
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnListCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static CMsnItem* GetMsn();
    void FillList(CMsnItem& item);

    CItemCheckList m_list;
    BOOL m_bFilled;
};
