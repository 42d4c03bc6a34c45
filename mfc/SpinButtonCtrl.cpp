/*
 * Calls AfxInitCommonControls before creating the up-down window, whose window class must be
 * registered first.
 */
#include "mfc/SpinButtonCtrl.h"

#include "mfc/CommonControls.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls();
    return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}
