// CPage_IESettingsBackup: the Internet Explorer settings item's backup page: which parts to back
// up (the settings, the cookies), kept in the current job (so saved and scheduled jobs keep them),
// and the estimate of their size, counted when a box is clicked. The history has no box: the job's
// choice stays, and is counted when set.
#pragma once

#include "ui/itempages/ItemPage.h"

class CPage_IESettingsBackup : public CItemPage
{
public:
    // The settings' estimated bytes.
    static const ULONGLONG kSettingsBytes = 1089;

    CPage_IESettingsBackup();

    void OnSetActive() override;
    // The boxes into the job, and the estimate into the summary.
    void UpdateSummary();

    int m_bSettings;   // 1196
    int m_bHistory;    // the job's, no box
    int m_bCookies;    // 1197

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnOptionClicked();
    DECLARE_MESSAGE_MAP()
};
