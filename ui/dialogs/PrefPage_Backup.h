// CPrefPage_Backup: the Backup preference page: the compression level, what follows a backup
// (validate, ask, or not), the backup log, hidden folders in the trees, and backing up the mail
// programs while they run. User-interface thread.
#pragma once

#include "ui/dialogs/PrefPage.h"

class CPrefPage_Backup : public CPrefPage
{
public:
    // The compression levels of the list: store, then 1 to 9.
    static const int kCompressionLevels = 10;
    static const int kVerifyChoices = 3;

    explicit CPrefPage_Backup(CWnd* pParent = nullptr);

    void Apply() override;

    int m_nCompression;
    int m_nVerify;
    int m_nShowLog;
    int m_nShowHidden;
    int m_nOutlookExpressOpen;
    int m_nOutlookOpen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
