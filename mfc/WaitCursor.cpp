/*
 * Uses the application object's counted calls, so nested objects keep the wait cursor until the
 * last one goes; without an application it saves and restores the cursor itself.
 */
#include "mfc/WaitCursor.h"

#include "mfc/WinApp.h"

CWaitCursor::CWaitCursor() : m_hcurPrevious(nullptr)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->BeginWaitCursor();
    else
        m_hcurPrevious = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->EndWaitCursor();
    else
        ::SetCursor(m_hcurPrevious);
}

void CWaitCursor::Restore()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->RestoreWaitCursor();
    else
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}
