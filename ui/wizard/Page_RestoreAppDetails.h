// CPage_RestoreAppDetails: the details of the program chosen in the restore applications page's
// list (template 265): its name, version, the author of its definition with a link to the
// author's site, and its restore note. When the definition asks for the program to be on this
// computer before a restore, the note is red while the program's main file is missing; otherwise
// it is black. The definition belongs to the Programs item; the page only points at it.
// User-interface thread.
#pragma once

#include "controls/ColorLabel.h"
#include "ui/wizard/Page_AppDetailsPane.h"

class CPage_RestoreAppDetails : public CPage_AppDetailsPane
{
public:
    CPage_RestoreAppDetails();

    BOOL OnInitDialog() override;

protected:
    void Refresh() override;

private:
    CColorLabel m_note;
};
