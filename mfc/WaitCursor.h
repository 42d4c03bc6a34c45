// CWaitCursor: shows the wait cursor for the life of the object.
#pragma once

#include "mfc/Afx.h"

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows it again after something (a message box) changed the cursor.
    void Restore();

private:
    HCURSOR m_hcurPrevious;  // the cursor to restore when there is no application object
};
