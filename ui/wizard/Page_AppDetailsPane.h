// CPage_AppDetailsPane: what the details pages of the backup and restore applications pages share:
// the program chosen in the list, its name in a bold title and the author of its definition as a
// link to the author's site. The definition belongs to the Programs item; the page only points at
// it. User-interface thread.
#pragma once

#include "classlib/HLinkCtrl.h"
#include "mfc/Font.h"
#include "ui/wizard/Page_AppPane.h"

class CDataApplicationObject;

class CPage_AppDetailsPane : public CPage_AppPane
{
public:
    using CPage_AppPane::CPage_AppPane;

    BOOL OnInitDialog() override;

    // Shows the program (NULL: none; the texts stay).
    void SetProgram(CDataApplicationObject* pProgram);
    CDataApplicationObject* GetProgram() const { return m_pProgram; }

protected:
    // Shows m_pProgram, which is set.
    virtual void Refresh() = 0;
    // The name and the author's link of m_pProgram.
    void ShowNameAndAuthor();

    CDataApplicationObject* m_pProgram = nullptr;

private:
    CHLinkCtrl m_author;
    CFont m_titleFont;
};
