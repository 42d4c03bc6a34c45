// CPage_IESettingsRestore: the Internet Explorer settings item's restore page: a row per part the
// backup holds, ticked ones restored.
#pragma once

#include "ui/itempages/CheckListRestorePage.h"

class CPage_IESettingsRestore : public CCheckListRestorePage
{
public:
    CPage_IESettingsRestore();

protected:
    BOOL FillRows(CCheckListRows* pRows) override;
    void ReleaseRows(CCheckListRows* pRows) override;
};
