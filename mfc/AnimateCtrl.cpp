/*
 * Creates the system animation control's window and opens AVI resources in it.
 */
#include "mfc/AnimateCtrl.h"

#include "mfc/CommonControls.h"

IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

BOOL CAnimateCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls();
    return CWnd::Create(ANIMATE_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CAnimateCtrl::Open(UINT nID)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nID), "AVI");
    // A module in wParam makes the control look up lParam there as a resource ID.
    return (BOOL)SendMessage(ACM_OPENA, (WPARAM)hInst, (LPARAM)MAKEINTRESOURCEA(nID));
}
