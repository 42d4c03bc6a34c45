// CPage_AppList: the page the applications page shows beside its programs list while no program is
// chosen (template 259): what ticking a program does. User-interface thread.
#pragma once

#include "controls/ColorLabel.h"
#include "ui/wizard/Page_AppPane.h"

class CPage_AppList : public CPage_AppPane
{
public:
    CPage_AppList();

    BOOL OnInitDialog() override;

protected:
    // The restore road's twin: its own template and help pane.
    CPage_AppList(UINT nIDTemplate, LPCSTR pszHelpPane);

private:
    CColorLabel m_text;
};
