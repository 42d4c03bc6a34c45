// CControlFactory: the ActiveX controls this process can host, by class id. The window layer has
// no OLE container: a control is made by the function registered for its class id (platform/
// registers the stand-ins it has), as a child window of its container together with its dispatch
// interface, and it fires its events into the event sink it is given.
#pragma once

#include "mfc/Afx.h"

struct AFX_CONTROL_CREATE
{
    HWND hWndParent;
    RECT rect;
    DWORD dwStyle;
    UINT nID;
    LPCSTR lpszWindowName;
    // The container's sink: events are Invoke calls on it (DISPATCH_METHOD, the event's DISPID,
    // positional arguments). The control keeps a reference until its window is destroyed.
    IDispatch* pEventSink;
};

// Makes the control's window and returns it with a reference to its dispatch interface; a
// failure HRESULT leaves no window.
typedef HRESULT (*AFX_PFN_CREATE_CONTROL)(const AFX_CONTROL_CREATE& create, HWND* phWnd, IDispatch** ppDispatch);

class CControlFactory
{
public:
    // Makes the class creatable through pfnCreate (NULL: no longer); gives what was registered
    // before. Any thread.
    static AFX_PFN_CREATE_CONTROL Register(REFCLSID clsid, AFX_PFN_CREATE_CONTROL pfnCreate);
    // NULL when the class cannot be created here.
    static AFX_PFN_CREATE_CONTROL Lookup(REFCLSID clsid);
};
