// CPage_RestoreAppDetails: the details of the program chosen in the restore applications page's
// list (template 265): its name, version, the author of its definition with a link to the
// author's site, and its restore note. When the definition asks for the program to be on this
// computer before a restore, the note is red while the program's main file is missing; otherwise
// it is black. The definition belongs to the Programs item; the page only points at it.
// User-interface thread.
#pragma once

#include "classlib/HLinkCtrl.h"
#include "controls/ColorLabel.h"
#include "mfc/Font.h"
#include "ui/wizard/Page_AppPane.h"

class CDataApplicationObject;

class CPage_RestoreAppDetails : public CPage_AppPane
{
public:
    CPage_RestoreAppDetails();

    BOOL OnInitDialog() override;

    // Shows the program (NULL: none; the texts stay).
    void SetProgram(CDataApplicationObject* pProgram);
    CDataApplicationObject* GetProgram() const { return m_pProgram; }

private:
    void Refresh();

    CDataApplicationObject* m_pProgram;
    CHLinkCtrl m_author;
    CColorLabel m_note;
    CFont m_titleFont;
};
