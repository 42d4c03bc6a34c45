// CDiscWriterWnd: the window of a hosted disc writer control, with the call shapes its wrappers
// (CDVDWriterPro, CCDWriterXP) use: a property put or get and a method call with a result, each
// one call of the control's dispatch interface. A failed call answers the given default.
#pragma once

#include "mfc/OleControlSite.h"
#include "mfc/Wnd.h"

class CDiscWriterWnd : public CWnd
{
protected:
    // pszTypes: the VTS_ types of the arguments.
    template <class... A>
    void Put(DISPID dispid, const char* pszTypes, A... args)
    {
        InvokeHelper(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, (const BYTE*)pszTypes, args...);
    }
    template <class... A>
    void Call(DISPID dispid, const char* pszTypes, A... args)
    {
        InvokeHelper(dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, (const BYTE*)pszTypes, args...);
    }
    // R is BOOL, short, long, double or CString, vtResult its VARTYPE.
    template <class R, class... A>
    R CallFor(WORD wKind, VARTYPE vtResult, R defaultResult, DISPID dispid, const char* pszTypes, A... args)
    {
        R result = defaultResult;
        InvokeHelper(dispid, wKind, vtResult, &result, (const BYTE*)pszTypes, args...);
        return result;
    }
    template <class... A>
    BOOL CallBool(DISPID dispid, const char* pszTypes, A... args)
    {
        return CallFor<BOOL>(DISPATCH_METHOD, VT_BOOL, FALSE, dispid, pszTypes, args...);
    }
    template <class... A>
    long CallLong(DISPID dispid, const char* pszTypes, A... args)
    {
        return CallFor<long>(DISPATCH_METHOD, VT_I4, 0, dispid, pszTypes, args...);
    }
    template <class... A>
    CString CallText(DISPID dispid, const char* pszTypes, A... args)
    {
        return CallFor<CString>(DISPATCH_METHOD, VT_BSTR, CString(), dispid, pszTypes, args...);
    }
    BOOL GetBool(DISPID dispid) { return CallFor<BOOL>(DISPATCH_PROPERTYGET, VT_BOOL, FALSE, dispid, VTS_NONE); }
};
