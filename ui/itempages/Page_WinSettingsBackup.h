// CPage_WinSettingsBackup: the Windows settings item's backup page: the eleven groups of settings
// as check boxes, kept in the current job (so saved and scheduled jobs keep them), and the
// estimate of their size in the summary, counted when a box is clicked.
#pragma once

#include "engine/ProjectData.h"
#include "ui/itempages/ItemPage.h"

class CPage_WinSettingsBackup : public CItemPage
{
public:
    enum { groupCount = 11 };
    // A group: its box, its choice in the job, and its estimate when it has a fixed one.
    struct Group
    {
        UINT nID;
        CProjectData::ItemOption nOption;
        ULONGLONG uFixedBytes;   // 0: measured (files of folders, phone books)
    };
    static const Group kGroups[groupCount];

    CPage_WinSettingsBackup();

    void OnSetActive() override;
    // The boxes into the job, and the estimate into the summary.
    void UpdateSummary();

    int m_bChecks[groupCount];   // in the order of kGroups

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnGroupClicked(UINT nID);
    DECLARE_MESSAGE_MAP()
};
