// CPage_RegistryRestore: the registry item's restore page: a row per registry file of the backup,
// ticked ones restored; the selected file can be read in Notepad or saved as a .reg file of the
// user's choice.
#pragma once

#include "ui/itempages/CheckListRestorePage.h"

class CPage_RegistryRestore : public CCheckListRestorePage
{
public:
    CPage_RegistryRestore();

protected:
    BOOL OnInitDialog() override;
    BOOL FillRows(CCheckListRows* pRows) override;
    void ReleaseRows(CCheckListRows* pRows) override;
    afx_msg void OnViewInNotepad();
    afx_msg void OnExportFile();
    DECLARE_MESSAGE_MAP()

private:
    // The stored name of the selected row's file; empty without one.
    CString GetSelectedStoredName();
};
