// CPage_WinSettingsRestore: the Windows settings item's restore page: a row per group the backup
// holds, all ticked at first; the ticked ones are restored.
#pragma once

#include "ui/itempages/CheckListRestorePage.h"

class CPage_WinSettingsRestore : public CCheckListRestorePage
{
public:
    CPage_WinSettingsRestore();

protected:
    BOOL FillRows(CCheckListRows* pRows) override;
    void ReleaseRows(CCheckListRows* pRows) override;
};
