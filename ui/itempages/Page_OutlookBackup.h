// CPage_OutlookBackup: the Outlook item's backup page: the mail profile in a combo box and what
// to back up of it in a check-box tree, whose ticked files and settings make summary category 0;
// a notice alone when Outlook is not found. Each page object fills itself on its first showing,
// so a page made again (the data selection page rebuilds its pages) has its tree too.
#pragma once

#include "ui/itempages/ItemPage.h"

class COutlookItem;

class CPage_OutlookBackup : public CItemPage
{
public:
    // The bytes a settings row (accounts, options, categories) counts for.
    static const ULONGLONG kSettingsBytes = 1067;

    CPage_OutlookBackup();

    void OnSetActive() override;
    CString GetHelpPane() const override;

    CItemsTreeWnd& GetTree() { return m_tree; }
    // The size and count of the ticked rows into the summary.
    void UpdateSummary();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnProfileChanged();
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnHelpTopic();
    DECLARE_MESSAGE_MAP()

private:
    static COutlookItem* GetOutlook();
    // The item's rows for the profile chosen, then the summary of what they tick.
    void LoadTree(COutlookItem& item);

    CImageButton m_helpTopic;
    CItemsTreeWnd m_tree;
    BOOL m_bFilled;
};
