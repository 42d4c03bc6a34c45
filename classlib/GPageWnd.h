// CGPageWnd: a page of a page host that is a plain window rather than a dialog (an HTML page, for
// instance). The host activates and leaves it as it does dialog pages.
#pragma once

#include "mfc/Wnd.h"

class CGPageWnd : public CWnd
{
public:
    virtual void OnSetActive() {}
    // FALSE keeps the page current.
    virtual BOOL OnKillActive() { return TRUE; }
};
