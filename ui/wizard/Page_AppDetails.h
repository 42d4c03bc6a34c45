// CPage_AppDetails: the details of the program chosen in the applications page's list (template
// 260): its name, version, the author of its definition with a link to the author's site, its
// status (red when the installed version is not one the definition was written for) and
// description, and a button to the definition's links. The definition belongs to the Programs
// item; the page only points at it. User-interface thread.
#pragma once

#include "classlib/HLinkCtrl.h"
#include "controls/ColorLabel.h"
#include "mfc/Font.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Page_AppPane.h"

class CDataApplicationObject;

class CPage_AppDetails : public CPage_AppPane
{
public:
    CPage_AppDetails();

    BOOL OnInitDialog() override;

    // Shows the program (NULL: none; the texts stay).
    void SetProgram(CDataApplicationObject* pProgram);
    CDataApplicationObject* GetProgram() const { return m_pProgram; }

protected:
    afx_msg void OnLinks();
    DECLARE_MESSAGE_MAP()

private:
    void Refresh();

    CDataApplicationObject* m_pProgram;
    CHLinkCtrl m_author;
    CColorLabel m_status;
    CFont m_titleFont;
    CStandardButtons m_buttons;
};
