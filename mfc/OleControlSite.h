// COleControlSite: what a CWnd holds while it hosts an ActiveX control: the control's dispatch
// interface, through which its methods and properties are called, and the event sink through
// which the control's events reach the event sink map of its container (the parent window).
// Everything happens on the thread of the control's window.
#pragma once

#include "mfc/Afx.h"

class CWnd;

// Argument types of InvokeHelper, one byte each, concatenated: VTS_I4 VTS_BSTR.
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"   // passed as LPCSTR
#define VTS_BOOL "\x0B"   // passed as BOOL
#define VTS_NONE ""

class COleControlSite
{
public:
    explicit COleControlSite(CWnd* pWndCtrl);
    // Detaches the event sink (late events are dropped) and releases the control.
    ~COleControlSite();
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Makes the control of the class through the factory table, as a child of pParentWnd: its
    // window, or NULL when the class is unknown here or the control cannot be made.
    HWND CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID);

    // One call of the control's dispatch interface (DISPATCH_METHOD, _PROPERTYGET or _PROPERTYPUT)
    // with the arguments that pbParamInfo describes (VTS_…). pvRet receives the result converted
    // to vtRet (VT_EMPTY: none; VT_I2 short*, VT_I4 long*, VT_BOOL BOOL*, VT_R8 double*, VT_BSTR
    // CString*) and is left alone when the call fails. The HRESULT of the call.
    HRESULT InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                          va_list argList);

    IDispatch* GetDispatch() const { return m_pDispatch; }

private:
    class CEventSink;
    friend class CEventSink;

    // An event of the control, handed to its container's event sink map.
    HRESULT FireEvent(DISPID dispid, DISPPARAMS* pParams);

    CWnd* m_pWndCtrl;
    IDispatch* m_pDispatch;
    CEventSink* m_pSink;
};
