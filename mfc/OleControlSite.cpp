/*
 * Hosts one control on behalf of a CWnd. CreateControl finds a creation function by class id,
 * hands it the event sink and keeps the IDispatch it returns; InvokeHelperV then packs C arguments
 * into variants, calls through that pointer and converts the result. Events travel the other way,
 * from the sink's Invoke to FireEvent and on to the control's parent window, where the
 * AfxLoadEventArg overloads can turn event arguments into C++ values. The sink is reference
 * counted apart from the site, so it can outlive it.
 */
#include "mfc/OleControlSite.h"

#include "mfc/ControlFactory.h"
#include "mfc/EventSink.h"
#include "mfc/Exception.h"
#include "mfc/String.h"
#include "mfc/Wnd.h"

#include <string.h>

#include <vector>

namespace {

// The variant converted to vt in place of the original; DISP_E_TYPEMISMATCH when it cannot be.
HRESULT ChangeType(const VARIANTARG& arg, VARTYPE vt, VARIANT& converted)
{
    ::VariantInit(&converted);
    // Every failure is reported alike: a VT_I4 of 70000 overflows VT_I2 and comes back as a type
    // mismatch. A VT_BSTR result is a new string that the caller must clear.
    HRESULT hr = ::VariantChangeType(&converted, const_cast<VARIANTARG*>(&arg), 0, vt);
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

BSTR AllocWide(LPCSTR psz)
{
    if (psz == nullptr)
        psz = "";
    // With length -1 the count includes the terminator. For "ab" n is 3, so 2 characters are
    // allocated, and SysAllocStringLen adds room for the terminator that the second call writes.
    int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
    if (bstr != nullptr && n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, psz, -1, bstr, n);
    return bstr;
}

// Stores a converted result where the caller's pvRet points.
void StoreResult(const VARIANT& value, VARTYPE vtRet, void* pvRet)
{
    // vtRet fixes what pvRet must point to: VT_BOOL writes a full BOOL, not a VARIANT_BOOL, and
    // VT_BSTR assigns to an already constructed CString. Other types write nothing.
    switch (vtRet) {
    case VT_I2:
        *(short*)pvRet = value.iVal;
        break;
    case VT_I4:
        *(long*)pvRet = value.lVal;
        break;
    case VT_BOOL:
        *(BOOL*)pvRet = value.boolVal != VARIANT_FALSE;
        break;
    case VT_R8:
        *(double*)pvRet = value.dblVal;
        break;
    case VT_BSTR:
        *(CString*)pvRet = CString(value.bstrVal != nullptr ? (LPCWSTR)value.bstrVal : L"");
        break;
    default:
        break;
    }
}

}  // namespace

HRESULT AfxLoadEventArg(const VARIANTARG& arg, short& value)
{
    VARIANT v;
    HRESULT hr = ChangeType(arg, VT_I2, v);
    // A failed conversion still sets the value, to 0. The numeric overloads need no VariantClear
    // because these types own no memory.
    value = SUCCEEDED(hr) ? v.iVal : 0;
    return hr;
}

HRESULT AfxLoadEventArg(const VARIANTARG& arg, int& value)
{
    long n = 0;
    HRESULT hr = AfxLoadEventArg(arg, n);
    value = (int)n;
    return hr;
}

HRESULT AfxLoadEventArg(const VARIANTARG& arg, long& value)
{
    VARIANT v;
    HRESULT hr = ChangeType(arg, VT_I4, v);
    value = SUCCEEDED(hr) ? v.lVal : 0;
    return hr;
}

HRESULT AfxLoadEventArg(const VARIANTARG& arg, double& value)
{
    VARIANT v;
    HRESULT hr = ChangeType(arg, VT_R8, v);
    value = SUCCEEDED(hr) ? v.dblVal : 0;
    return hr;
}

HRESULT AfxLoadEventArg(const VARIANTARG& arg, CString& value)
{
    VARIANT v;
    HRESULT hr = ChangeType(arg, VT_BSTR, v);
    // The text has to be taken before VariantClear frees the BSTR; a null BSTR counts as an empty
    // string.
    value = SUCCEEDED(hr) && v.bstrVal != nullptr ? CString((LPCWSTR)v.bstrVal) : CString();
    ::VariantClear(&v);
    return hr;
}

// The IDispatch the control fires its events into. It lives as long as the control holds it;
// the site lets go of it when it goes, and events after that are dropped.
class COleControlSite::CEventSink : public IDispatch
{
public:
    explicit CEventSink(COleControlSite* pSite) : m_pSite(pSite) {}

    void Detach() { m_pSite = nullptr; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)::InterlockedIncrement(&m_nRefs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is held in a local because the object no longer exists after the delete.
        LONG nRefs = ::InterlockedDecrement(&m_nRefs);
        if (nRefs == 0)
            delete this;
        return (ULONG)nRefs;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        if (pctinfo != nullptr)
            *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // A detached sink reports success, so the control sees a dropped event as handled.
        if (m_pSite == nullptr)
            return S_OK;
        // No exception of a handler may travel back into the control.
        try {
            return m_pSite->FireEvent(dispid, pParams);
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
        // Reached after either catch, so a handler's exception becomes a COM error code.
        return DISP_E_EXCEPTION;
    }

private:
    virtual ~CEventSink() = default;

    // The initial reference belongs to the site, which releases it in its destructor.
    LONG m_nRefs = 1;
    COleControlSite* m_pSite;
};

COleControlSite::COleControlSite(CWnd* pWndCtrl)
    : m_pWndCtrl(pWndCtrl), m_pDispatch(nullptr), m_pSink(new CEventSink(this))
{
}

COleControlSite::~COleControlSite()
{
    // Detaching comes first because the control may still hold the sink and fire events, even
    // while its own IDispatch is being released below.
    m_pSink->Detach();
    m_pSink->Release();
    if (m_pDispatch != nullptr)
        m_pDispatch->Release();
}

HWND COleControlSite::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                    CWnd* pParentWnd, UINT nID)
{
    AFX_PFN_CREATE_CONTROL pfnCreate = CControlFactory::Lookup(clsid);
    // A site takes one control in its lifetime; a second call returns null and leaves the first in
    // place.
    if (pfnCreate == nullptr || m_pDispatch != nullptr)
        return nullptr;
    AFX_CONTROL_CREATE create = {pParentWnd->GetSafeHwnd(), rect, dwStyle, nID, lpszWindowName, m_pSink};
    HWND hWnd = nullptr;
    IDispatch* pDispatch = nullptr;
    // Success needs both a window and an IDispatch. m_pDispatch is set only after this test, so a
    // failed attempt can be repeated.
    if (FAILED(pfnCreate(create, &hWnd, &pDispatch)) || hWnd == nullptr || pDispatch == nullptr) {
        if (pDispatch != nullptr)
            pDispatch->Release();
        return nullptr;
    }
    m_pDispatch = pDispatch;
    return hWnd;
}

HRESULT COleControlSite::FireEvent(DISPID dispid, DISPPARAMS* pParams)
{
    HWND hWndCtrl = m_pWndCtrl->GetSafeHwnd();
    CWnd* pContainer = CWnd::FromHandlePermanent(::GetParent(hWndCtrl));
    HRESULT hr = S_OK;
    // Without a permanent CWnd for the parent the event is dropped and S_OK returned. Otherwise
    // the handler's result comes back through hr.
    if (pContainer != nullptr)
        pContainer->OnControlEvent((UINT)::GetDlgCtrlID(hWndCtrl), dispid, pParams, &hr);
    return hr;
}

HRESULT COleControlSite::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList)
{
    if (m_pDispatch == nullptr)
        return E_FAIL;
    // The parameter types are a zero-terminated byte string, one VARTYPE per argument; a null
    // pointer means no arguments.
    size_t nArgs = pbParamInfo != nullptr ? strlen((const char*)pbParamInfo) : 0;
    std::vector<VARIANTARG> args(nArgs);
    HRESULT hr = S_OK;
    // The last argument comes first in DISPPARAMS.
    for (size_t i = 0; i < nArgs; i++) {
        // With three arguments, the first goes to args[2] and the third to args[0].
        VARIANTARG& arg = args[nArgs - 1 - i];
        ::VariantInit(&arg);
        arg.vt = pbParamInfo[i];
        switch (pbParamInfo[i]) {
        case VT_I2:
            // A short passed through an ellipsis is promoted to int, so it must be read as int and
            // narrowed.
            arg.iVal = (short)va_arg(argList, int);
            break;
        case VT_I4:
            arg.lVal = va_arg(argList, long);
            break;
        case VT_BOOL:
            // VARIANT_TRUE is -1, so a BOOL of 1 cannot be copied across unchanged.
            arg.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_R8:
            arg.dblVal = va_arg(argList, double);
            break;
        case VT_BSTR:
            arg.bstrVal = AllocWide(va_arg(argList, LPCSTR));
            break;
        default:
            // VT_EMPTY gives VariantClear nothing to free, and the error code keeps Invoke from
            // being called.
            arg.vt = VT_EMPTY;
            hr = E_INVALIDARG;
            break;
        }
    }
    // Automation expects the new value of a property put to be a named argument. The single name
    // pairs with args[0], the last C argument, so any index arguments come before the value in the
    // call.
    DISPID namedPut = DISPID_PROPERTYPUT;
    DISPPARAMS params = {args.data(), nullptr, (UINT)nArgs, 0};
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &namedPut;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    ::VariantInit(&result);
    if (SUCCEEDED(hr))
        hr = m_pDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                 vtRet != VT_EMPTY ? &result : nullptr, nullptr, nullptr);
    // Runs whether or not the call was made, freeing the strings AllocWide made.
    for (VARIANTARG& arg : args)
        ::VariantClear(&arg);
    if (SUCCEEDED(hr) && vtRet != VT_EMPTY && pvRet != nullptr) {
        VARIANT converted;
        // The control may answer with another type, such as VT_I4 where VT_I2 was asked for. If
        // conversion fails, the caller gets DISP_E_TYPEMISMATCH and *pvRet stays untouched,
        // although the call itself has already taken effect.
        hr = ChangeType(result, vtRet, converted);
        if (SUCCEEDED(hr))
            StoreResult(converted, vtRet, pvRet);
        ::VariantClear(&converted);
    }
    ::VariantClear(&result);
    return hr;
}
