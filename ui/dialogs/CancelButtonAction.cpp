/*
 * Ends a dialog with the caller's result when Escape is pressed in it or its child windows.
 */
#include "ui/dialogs/CancelButtonAction.h"

BOOL CloseOnEscape(CDialog& dialog, const MSG* pMsg, int nResult)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_ESCAPE)
        return FALSE;
    if (pMsg->hwnd != dialog.m_hWnd && !::IsChild(dialog.m_hWnd, pMsg->hwnd))
        return FALSE;
    dialog.EndDialog(nResult);
    return TRUE;
}
