// CWnd: hosting ActiveX controls and routing their events to event sink maps.
#include "mfc/Wnd.h"

#include "mfc/EventSink.h"
#include "mfc/OleControlSite.h"

#include <memory>

// An object hosts a control through a site, which creates it and carries calls to it, while the
// object subclasses the control's window to get its messages. Events for a child control are
// looked up by control id and dispatch id in the sink maps, from the most derived class towards
// the base. This empty map ends that chain.
const AFX_EVENTSINKMAP* CWnd::GetThisEventSinkMap()
{
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_EVENTSINKMAP map = {nullptr, entries};
    return &map;
}

const AFX_EVENTSINKMAP* CWnd::GetEventSinkMap() const
{
    return GetThisEventSinkMap();
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID)
{
    if (m_hWnd != nullptr || m_pCtrlSite != nullptr)
        return FALSE;
    // Until release() below, the unique_ptr frees the site if creation fails.
    std::unique_ptr<COleControlSite> pSite(new COleControlSite(this));
    HWND hWnd = pSite->CreateControl(clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID);
    if (hWnd == nullptr)
        return FALSE;
    // The site is stored before subclassing, so it is already in place while SubclassWindow runs;
    // a failure there must therefore release it explicitly.
    m_pCtrlSite = pSite.release();
    if (!SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        ReleaseControlSite();
        return FALSE;
    }
    return TRUE;
}

HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...)
{
    if (m_pCtrlSite == nullptr)
        return E_FAIL;
    va_list argList;
    va_start(argList, pbParamInfo);
    HRESULT hr = m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    va_end(argList);
    return hr;
}

BOOL CWnd::OnControlEvent(UINT nCtrlID, DISPID dispid, DISPPARAMS* pParams, HRESULT* phr)
{
    for (const AFX_EVENTSINKMAP* pMap = GetEventSinkMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        // An entry with a null thunk ends each list, so a real entry needs a thunk.
        for (const AFX_EVENTSINKMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnThunk != nullptr; pEntry++) {
            if (pEntry->nCtrlID == nCtrlID && pEntry->dispid == dispid) {
                HRESULT hr = pEntry->pfnThunk(this, pParams);
                if (phr != nullptr)
                    *phr = hr;
                // TRUE means a handler was found, even if its result is a failure code; later
                // matches are not called.
                return TRUE;
            }
        }
    }
    return FALSE;
}

void CWnd::ReleaseControlSite()
{
    delete m_pCtrlSite;
    // Clearing the pointer makes a repeated call harmless and InvokeHelper return E_FAIL.
    m_pCtrlSite = nullptr;
}
