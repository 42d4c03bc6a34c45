// CPrefPage_Restore: the Restore preference page: what a restore keeps of the mail files and the
// address book it replaces, the restore log, and what happens to files that already exist.
// User-interface thread.
#pragma once

#include "ui/dialogs/PrefPage.h"

class CPrefPage_Restore : public CPrefPage
{
public:
    // Keep the existing file, replace it unless it is newer, always replace it.
    static const int kExistingChoices = 3;

    explicit CPrefPage_Restore(CWnd* pParent = nullptr);

    void Apply() override;

    int m_nRenamePst;
    int m_nRenameOutlookExpress;
    int m_nSaveAddressBook;
    int m_nShowLog;
    int m_nExisting;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
