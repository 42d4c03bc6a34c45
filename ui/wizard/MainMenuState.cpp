/*
 * Greys or restores the main window's menus by position, then redraws the bar, because changing an
 * item's state does not repaint it.
 */
#include "ui/wizard/MainMenuState.h"

#include "mfc/WinApp.h"
#include "mfc/Wnd.h"

void EnableMainMenu(BOOL bEnable)
{
    CWnd* pMain = AfxGetMainWnd();
    HWND hMain = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    HMENU hMenu = hMain != nullptr ? ::GetMenu(hMain) : nullptr;
    if (hMenu == nullptr)
        return;
    int nCount = ::GetMenuItemCount(hMenu);
    // Stopping at nCount - 1 spares the last menu: of 5 menus, positions 0 to 3 change. A count of
    // -1 (failure), 0 or 1 changes none.
    for (int i = 0; i < nCount - 1; ++i)
        ::EnableMenuItem(hMenu, (UINT)i, MF_BYPOSITION | (bEnable ? MF_ENABLED : MF_GRAYED));
    ::DrawMenuBar(hMain);
}
