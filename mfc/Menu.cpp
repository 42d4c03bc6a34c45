/*
 * Ties menu handles to CMenu objects through a map kept per thread. Attach records the owner,
 * Detach removes that record, and DestroyMenu and the destructor both go through Detach.
 */
#include "mfc/Menu.h"

#include "mfc/HandleMap.h"
#include "mfc/Wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

CHandleMap<CMenu, HMENU>& MenuMap()
{
    // Being thread_local, the map is separate for each thread, so a menu attached on one thread is
    // not found as permanent on another.
    static thread_local CHandleMapBase* t_pMap = nullptr;
    CHandleMap<CMenu, HMENU>::PFNSETHANDLE pfnSet = [](CMenu* p, HMENU h) { p->m_hMenu = h; };
    return AfxThreadMap<CHandleMap<CMenu, HMENU>>(t_pMap, pfnSet);
}

}  // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

__attribute__((optimize("no-delete-null-pointer-checks"))) HMENU CMenu::GetSafeHmenu() const
{
    // The volatile copy and the attribute keep the compiler from dropping the test, so a call
    // through a NULL pointer yields NULL.
    const volatile void* self = this;
    return self == nullptr ? nullptr : m_hMenu;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    return MenuMap().FromHandle(hMenu);
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    return hMenu == nullptr ? nullptr : MenuMap().LookupPermanent(hMenu);
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nIDResource);
    return Attach(::LoadMenuA(AfxFindResourceHandle(lpszName, (LPCSTR)RT_MENU), lpszName));
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (hMenu == nullptr)
        return FALSE;
    // Whatever menu the object held is destroyed before the new one is taken.
    DestroyMenu();
    m_hMenu = hMenu;
    MenuMap().SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    // A temporary wrapper (handle cleared by the map) or a detached one is not in the map.
    if (hMenu != nullptr && MenuMap().LookupPermanent(hMenu) == this)
        MenuMap().RemoveHandle(hMenu);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first clears m_hMenu and the map entry, so a second call returns FALSE.
    HMENU hMenu = Detach();
    return hMenu != nullptr && ::DestroyMenu(hMenu);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    char buffer[256] = "";
    // Text beyond 255 characters is cut.
    int nLength = ::GetMenuStringA(m_hMenu, nIDItem, buffer, sizeof buffer, nFlags);
    rString = buffer;
    return nLength;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
}
