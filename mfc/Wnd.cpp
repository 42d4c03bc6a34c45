// CWnd: the handle map, creation, subclassing and destruction.
#include "mfc/Wnd.h"

#include "mfc/HandleMap.h"
#include "mfc/WndState.h"

#include <mutex>
#include <set>
#include <stdio.h>
#include <string>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CHandleMap<CWnd, HWND>& CWnd::HandleMap()
{
    // One map per thread: an object attached on one thread is not found by a lookup on another.
    static thread_local CHandleMapBase* t_pMap = nullptr;
    return AfxThreadMap<CHandleMap<CWnd, HWND>>(t_pMap, &CWnd::SetHandle);
}

AFX_WND_THREAD_STATE& AfxGetWndThreadState()
{
    static thread_local AFX_WND_THREAD_STATE state;
    return state;
}

void CWnd::SetHandle(CWnd* pWnd, HWND hWnd)
{
    pWnd->m_hWnd = hWnd;
}

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_nFlags(0), m_nModalResult(0), m_pCtrlSite(nullptr)
{
}

CWnd::~CWnd()
{
    // Only the object that is the window's permanent entry destroys it; a temporary wrapper leaves
    // the window alone. The derived part is already gone here, so virtual calls reach CWnd's
    // versions.
    if (m_hWnd != nullptr && HandleMap().LookupPermanent(m_hWnd) == this)
        DestroyWindow();
    ReleaseControlSite();
}

// Optional windows are passed as NULL pointers: `this` must not be assumed non-null here.
__attribute__((optimize("no-delete-null-pointer-checks"))) HWND CWnd::GetSafeHwnd() const
{
    const volatile void* self = this;
    return self == nullptr ? nullptr : m_hWnd;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return HandleMap().FromHandle(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd == nullptr ? nullptr : HandleMap().LookupPermanent(hWnd);
}

CWnd* CWnd::LookupTemporary(HWND hWnd)
{
    return HandleMap().LookupTemporary(hWnd);
}

void CWnd::DeleteTempMap()
{
    HandleMap().DeleteTemp();
}

// Links object and handle without touching the window procedure; SubclassWindow is what also
// routes the messages here. Fails for NULL or when a window is already attached.
BOOL CWnd::Attach(HWND hWnd)
{
    ASSERT(m_hWnd == nullptr);
    if (hWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_hWnd = hWnd;
    HandleMap().SetPermanent(hWnd, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // Another object may be the permanent entry for this handle, and that entry must stay.
    if (hWnd != nullptr && HandleMap().LookupPermanent(hWnd) == this)
        HandleMap().RemoveHandle(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// Runs inside CreateWindowEx, before the window's first message: it attaches the waiting object
// and installs AfxWndProc, so that even WM_NCCREATE goes through it.
LRESULT CALLBACK AfxCbtHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    AFX_WND_THREAD_STATE& state = AfxGetWndThreadState();
    if (nCode == HCBT_CREATEWND && state.pWndInit != nullptr) {
        CWnd* pWnd = state.pWndInit;
        // Cleared at once so that windows created while this one is being built are not given to
        // the same object.
        state.pWndInit = nullptr;
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
        // AfxWndProc must not be stored as its own predecessor, as a message passed on would then
        // come straight back to it.
        if (pfnOld != AfxWndProc)
            pWnd->m_pfnSuper = pfnOld;
    }
    return ::CallNextHookEx(state.hHookCbt, nCode, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_WND_THREAD_STATE& state = AfxGetWndThreadState();
    // One hook serves nested creations on the thread. A window that creates a child in its
    // WM_CREATE takes the depth to 2; it drops to 1 and then to 0, where the hook is removed.
    if (state.hHookCbt == nullptr)
        state.hHookCbt = ::SetWindowsHookExA(WH_CBT, AfxCbtHookProc, nullptr, ::GetCurrentThreadId());
    ++state.nHookDepth;
    state.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AFX_WND_THREAD_STATE& state = AfxGetWndThreadState();
    // If pWndInit is still set, the hook did not take the object: creation failed before there was
    // a window.
    BOOL bTaken = state.pWndInit == nullptr;
    state.pWndInit = nullptr;
    if (--state.nHookDepth <= 0 && state.hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
        state.nHookDepth = 0;
    }
    return bTaken;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, LPVOID lpParam)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // A RECT holds edges while CreateWindowEx wants sizes: left 10 and right 110 give width 100.
    // The child's id travels in the menu parameter.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), reinterpret_cast<HMENU>((UINT_PTR)nID),
                    lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    ASSERT(m_hWnd == nullptr);
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCTA cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // A refused creation still ends in PostNcDestroy, so a class that deletes itself there is
        // freed on this path too.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A window that was taken and then failed has had its WM_NCDESTROY, and so its PostNcDestroy.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // Tests the local handle, not m_hWnd, as an override of PostNcDestroy may have deleted the
    // object.
    return hWnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class brush can be a system colour index plus one: COLOR_WINDOW is 5, so 6 is passed.
    // Without the added one, colour 0 would read as no brush.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    HWND hWnd = m_hWnd;
    BOOL bOwned = HandleMap().LookupPermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A window that never got WM_NCDESTROY through this object (attached only, or destroyed from
    // another thread's view) is let go here.
    if (bOwned && m_hWnd == hWnd && !::IsWindow(hWnd))
        Detach();
    return bResult;
}

void CWnd::PreSubclassWindow()
{
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // NULL means that the procedure could not be replaced; detaching undoes the Attach above.
    if (pfnOld == nullptr) {
        Detach();
        return FALSE;
    }
    if (pfnOld != AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The window lives on with its former procedure, and the caller gets its handle back.
    if (m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::OnFinalDestroy()
{
    // Whatever loop ran for this window must not wait for it any more.
    m_nFlags &= ~WF_CONTINUEMODAL;
    // Put back only while AfxWndProc is still the current procedure; otherwise whoever subclassed
    // the window later would be cut out.
    if (m_pfnSuper != nullptr &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    ReleaseControlSite();
    // Comes last because an override may delete the object.
    PostNcDestroy();
}

void CWnd::PostNcDestroy()
{
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex lock;
    // Elements of a std::set do not move, so the returned c_str pointers stay valid as further
    // names are added.
    static std::set<std::string> names;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    char name[96];
    // All the arguments go into the name, so equal requests share one class and different ones get
    // their own.
    snprintf(name, sizeof(name), "ZelvoWnd:%p:%x:%p:%p:%p", static_cast<void*>(hInstance), nClassStyle,
             static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> guard(lock);
    auto it = names.find(name);
    if (it != names.end())
        return it->c_str();
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInstance, name, &wc)) {
        wc.style = nClassStyle;
        // For windows made through CreateEx the hook replaces this with AfxWndProc and keeps it as
        // m_pfnSuper.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInstance;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        if (!::RegisterClassA(&wc))
            return nullptr;
    }
    return names.insert(name).first->c_str();
}
