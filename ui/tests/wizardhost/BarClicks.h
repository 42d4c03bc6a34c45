// Clicks on the buttons of a page container's bar as a person makes them, with the mouse on the
// button. Two clicks in a row on one spot would make a double click: they alternate between the
// button's thirds. User-interface thread.
#pragma once

#include "mfc/Afx.h"

class CGPropertiesPages;

class BarClicks
{
public:
    // FALSE when the bar has no such button, or it is hidden or disabled.
    BOOL Click(CGPropertiesPages& pages, UINT nID);

private:
    BOOL m_bLeft = FALSE;
};
