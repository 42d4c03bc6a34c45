// CPage_AppDetails: the details of the program chosen in the applications page's list (template
// 260): its name, version, the author of its definition with a link to the author's site, its
// status (red when the installed version is not one the definition was written for) and
// description, and a button to the definition's links. The definition belongs to the Programs
// item; the page only points at it. User-interface thread.
#pragma once

#include "controls/ColorLabel.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Page_AppDetailsPane.h"

class CPage_AppDetails : public CPage_AppDetailsPane
{
public:
    CPage_AppDetails();

    BOOL OnInitDialog() override;

protected:
    void Refresh() override;

    afx_msg void OnLinks();
    DECLARE_MESSAGE_MAP()

private:
    CColorLabel m_status;
    CStandardButtons m_buttons;
};
