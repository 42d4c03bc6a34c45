// Hosting ActiveX controls: creation by class id through the factory table, calls through
// InvokeHelper with the argument and result types the control sees, and events routed to the
// container's event sink map.
#include "mfc/ControlFactory.h"
#include "mfc/EventSink.h"
#include "mfc/Exception.h"
#include "mfc/OleControlSite.h"
#include "mfc/Rect.h"
#include "mfc/UserException.h"
#include "mfc/Wnd.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// {5A1C0B3E-7F21-4E0A-9C55-1D2E3F405061}
const CLSID kTestClsid = {0x5a1c0b3e, 0x7f21, 0x4e0a, {0x9c, 0x55, 0x1d, 0x2e, 0x3f, 0x40, 0x50, 0x61}};
// Differs from kTestClsid in the last byte alone, 0x62 against 0x61, so a lookup that compares
// less than the whole id would find the wrong factory.
const CLSID kUnknownClsid = {0x5a1c0b3e, 0x7f21, 0x4e0a, {0x9c, 0x55, 0x1d, 0x2e, 0x3f, 0x40, 0x50, 0x62}};
const UINT kControlId = 1016;

// Unlisted types become "?", so an argument of an unexpected type shows up in the recorded text.
const char* TypeName(VARTYPE vt)
{
    switch (vt) {
    case VT_I2: return "I2";
    case VT_I4: return "I4";
    case VT_BOOL: return "BOOL";
    case VT_R8: return "R8";
    case VT_BSTR: return "BSTR";
    default: return "?";
    }
}

// A small control: DISPID 1 records its arguments and answers "done", DISPID 2 is a long
// property; the test fires its events through the sink it was given.
class CTestControl : public IDispatch
{
public:
    // The control created last, held without a reference of its own. It dangles once the control
    // is released for the last time, so a test that looks at the control after destroying its host
    // must take a reference first.
    static CTestControl* s_pLast;
    static int s_nLiving;

    // The factory that the fixture registers. It creates the window first and the object second,
    // so a failed window leaves no object behind and the outputs untouched.
    static HRESULT Create(const AFX_CONTROL_CREATE& create, HWND* phWnd, IDispatch** ppDispatch)
    {
        // The class is registered on each call. After the first, registration fails because the
        // name is taken, and the existing class serves the new window.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZelvoTestControl";
        ::RegisterClassA(&wc);
        // The rectangle is turned into position, width and height. For a child window the menu
        // argument carries the control id, which is how GetDlgItem finds it.
        HWND hWnd = ::CreateWindowExA(0, "ZelvoTestControl", create.lpszWindowName, create.dwStyle, create.rect.left,
                                      create.rect.top, create.rect.right - create.rect.left,
                                      create.rect.bottom - create.rect.top, create.hWndParent,
                                      (HMENU)(UINT_PTR)create.nID, wc.hInstance, nullptr);
        if (hWnd == nullptr)
            return E_FAIL;
        // The new object starts with one reference, which passes to the caller through ppDispatch.
        s_pLast = new CTestControl(create.pEventSink);
        *phWnd = hWnd;
        *ppDispatch = s_pLast;
        return S_OK;
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return S_OK;
    }
    // The count is a plain number, so references must be taken and released on one thread.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is copied first because the member is gone once the object has deleted itself.
        ULONG n = --m_nRefs;
        if (n == 0)
            delete this;
        return n;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* p) override
    {
        *p = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* p, VARIANT* pResult, EXCEPINFO*,
                        UINT*) override
    {
        // Logged before the DISPID is examined, so calls to unknown members are recorded too. The
        // named argument is appended when there is one: a property put reads "2 flags 4 named
        // 1=-3".
        m_calls.push_back(std::to_string(dispid) + " flags " + std::to_string(wFlags) + " named " +
                          std::to_string(p->cNamedArgs) + (p->cNamedArgs ? "=" + std::to_string(p->rgdispidNamedArgs[0]) : ""));
        if (dispid == 1) {
            // Arguments last to first.
            std::string args;
            // Counting down restores the order of the call. The test comes before the decrement,
            // so the unsigned index does not wrap inside the body.
            for (UINT i = p->cArgs; i-- > 0;) {
                const VARIANTARG& a = p->rgvarg[i];
                args += std::string(TypeName(a.vt)) + ":";
                if (a.vt == VT_I2)
                    args += std::to_string(a.iVal);
                else if (a.vt == VT_I4)
                    args += std::to_string(a.lVal);
                else if (a.vt == VT_BOOL)
                    args += std::to_string(a.boolVal);
                else if (a.vt == VT_R8)
                    args += std::to_string(a.dblVal);
                else if (a.vt == VT_BSTR)
                    args += (LPCSTR)CString((LPCWSTR)a.bstrVal);
                args += " ";
            }
            // A second entry after the one for the call itself, so one call of DISPID 1 adds two
            // lines to m_calls.
            m_calls.push_back(args);
            pResult->vt = VT_BSTR;
            // The string passes to the caller with the result, and the caller has to free it.
            pResult->bstrVal = ::SysAllocString(L"done");
            return S_OK;
        }
        if (dispid == 2 && (wFlags & DISPATCH_PROPERTYPUT)) {
            // Read as a long without looking at vt, so the caller must send VT_I4.
            m_nProperty = p->rgvarg[0].lVal;
            return S_OK;
        }
        if (dispid == 2 && (wFlags & DISPATCH_PROPERTYGET)) {
            pResult->vt = VT_I4;
            pResult->lVal = m_nProperty;
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    // Fires an event as a control does: the arguments in call order, given last to first.
    HRESULT Fire(DISPID dispid, std::vector<VARIANTARG> args)
    {
        // Invoke expects the last argument first. The variants are copied bit by bit, so a BSTR
        // inside still belongs to whoever called Fire.
        std::vector<VARIANTARG> reversed(args.rbegin(), args.rend());
        DISPPARAMS params = {reversed.data(), nullptr, (UINT)reversed.size(), 0};
        return m_pSink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }

    std::vector<std::string> m_calls;
    IDispatch* m_pSink;

private:
    // Constructor and destructor are private: Create is the way to make a control, and Release the
    // way to end it. The sink is held by a counted reference from one to the other.
    explicit CTestControl(IDispatch* pSink) : m_pSink(pSink)
    {
        m_pSink->AddRef();
        s_nLiving++;
    }
    virtual ~CTestControl()
    {
        m_pSink->Release();
        s_nLiving--;
    }

    ULONG m_nRefs = 1;
    long m_nProperty = 0;
};

CTestControl* CTestControl::s_pLast = nullptr;
int CTestControl::s_nLiving = 0;

VARIANTARG Long(long n)
{
    VARIANTARG v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

VARIANTARG Short(short n)
{
    VARIANTARG v;
    v.vt = VT_I2;
    v.iVal = n;
    return v;
}

// The container: a window whose event sink map takes events 7, 8 and 9 of control 1016.
class CContainerWnd : public CWnd
{
public:
    // Each handler adds one line here, so the tests can check order, values and calls that should
    // not have happened.
    std::vector<std::string> m_events;

protected:
    BOOL OnSeven(long nDone, LPCSTR pszName, short nPercent)
    {
        m_events.push_back("seven " + std::to_string(nDone) + " " + pszName + " " + std::to_string(nPercent));
        return TRUE;
    }
    BOOL OnEight()
    {
        m_events.push_back("eight");
        return TRUE;
    }
    BOOL OnNine(BOOL bFlag, double dValue)
    {
        m_events.push_back("nine " + std::to_string(bFlag) + " " + std::to_string(dValue));
        // Thrown after the event has been recorded, so the test sees both that the handler ran and
        // that its exception became an error code.
        AfxThrowUserException();
    }
    DECLARE_EVENTSINK_MAP()
};

// An entry gives the control id, the event's DISPID and the handler, but no argument types, so
// those have to come from the handler's signature.
BEGIN_EVENTSINK_MAP(CContainerWnd, CWnd)
    ON_EVENT(kControlId, 7, OnSeven)
    ON_EVENT(kControlId, 8, OnEight)
    ON_EVENT(kControlId, 9, OnNine)
END_EVENTSINK_MAP()

class ControlHostingTest : public ::testing::Test
{
protected:
    ControlHostingTest()
    {
        // Register returns the factory it replaces. The destructor puts that back, so one test's
        // registration does not carry over to the next.
        m_pOld = CControlFactory::Register(kTestClsid, CTestControl::Create);
        m_container.CreateEx(0, nullptr, "container", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr);
    }
    ~ControlHostingTest() override { CControlFactory::Register(kTestClsid, m_pOld); }

    AFX_PFN_CREATE_CONTROL m_pOld;
    CContainerWnd m_container;
};

TEST_F(ControlHostingTest, AClassWithoutFactoryIsNotCreated)
{
    CWnd control;
    EXPECT_FALSE(control.CreateControl(kUnknownClsid, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_container, kControlId));
    EXPECT_EQ(nullptr, control.m_hWnd);
    EXPECT_EQ(nullptr, ::GetDlgItem(m_container, kControlId));
    // With no control behind the window, a call fails with a code instead of reaching for a
    // missing interface.
    EXPECT_EQ(E_FAIL, control.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, (const BYTE*)VTS_NONE));
}

TEST_F(ControlHostingTest, CallsCarryTheirTypesBothWays)
{
    CWnd control;
    ASSERT_TRUE(control.CreateControl(kTestClsid, "ctl", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_container,
                                      kControlId));
    EXPECT_EQ(control.m_hWnd, ::GetDlgItem(m_container, kControlId));
    // The window must be attached to this very CWnd, not to a temporary wrapper.
    EXPECT_EQ(&control, CWnd::FromHandlePermanent(control.m_hWnd));
    CTestControl* pControl = CTestControl::s_pLast;

    CString result;
    // The arguments after the type list are variadic, so their C++ types must match it one by one.
    // 70000 does not fit in 16 bits, so an I4 cut down to I2 would show, and TRUE must reach the
    // control as the automation value -1.
    EXPECT_EQ(S_OK, control.InvokeHelper(1, DISPATCH_METHOD, VT_BSTR, &result,
                                         (const BYTE*)(VTS_BSTR VTS_I2 VTS_I4 VTS_BOOL VTS_R8), "S:\\disc\\a.zbm",
                                         (short)-3, 70000L, TRUE, 2.5));
    EXPECT_EQ("done", std::string(result));
    ASSERT_EQ(2u, pControl->m_calls.size());
    EXPECT_EQ("1 flags 1 named 0", pControl->m_calls[0]);
    EXPECT_EQ("BSTR:S:\\disc\\a.zbm I2:-3 I4:70000 BOOL:-1 R8:2.500000 ", pControl->m_calls[1]);

    EXPECT_EQ(S_OK, control.InvokeHelper(2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, (const BYTE*)VTS_I4, 123L));
    // 4 is DISPATCH_PROPERTYPUT and -3 is DISPID_PROPERTYPUT, the name that automation requires on
    // the new value of a property put.
    EXPECT_EQ("2 flags 4 named 1=-3", pControl->m_calls[2]);
    long nValue = 0;
    EXPECT_EQ(S_OK, control.InvokeHelper(2, DISPATCH_PROPERTYGET, VT_I4, &nValue, (const BYTE*)VTS_NONE));
    EXPECT_EQ(123, nValue);
    // A result converted to what the caller asks for.
    BOOL bValue = FALSE;
    // The control answers with the long 123, which as a BOOL must become true.
    EXPECT_EQ(S_OK, control.InvokeHelper(2, DISPATCH_PROPERTYGET, VT_BOOL, &bValue, (const BYTE*)VTS_NONE));
    EXPECT_TRUE(bValue);

    long nUntouched = 77;
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              control.InvokeHelper(5, DISPATCH_METHOD, VT_I4, &nUntouched, (const BYTE*)VTS_NONE));
    // A failed call must not write to the caller's variable.
    EXPECT_EQ(77, nUntouched);
}

TEST_F(ControlHostingTest, EventsReachTheContainersMap)
{
    CWnd control;
    ASSERT_TRUE(control.CreateControl(kTestClsid, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_container, kControlId));
    CTestControl* pControl = CTestControl::s_pLast;

    VARIANTARG name;
    name.vt = VT_BSTR;
    name.bstrVal = ::SysAllocString(L"backup.zbm");
    // The name is freed after this call, so the sink must neither free it nor keep the pointer;
    // the handler stores a copy of the text.
    EXPECT_EQ(S_OK, pControl->Fire(7, {Long(42), name, Short(9)}));
    ::SysFreeString(name.bstrVal);
    // Numbers given in another type are converted as the handler wants them.
    EXPECT_EQ(S_OK, pControl->Fire(8, {}));
    // OnEight takes no arguments. One too many is refused and the handler does not run.
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, pControl->Fire(8, {Long(1)}));
    // The map has no entry for event 12. That is no error to the control, and nothing is recorded.
    EXPECT_EQ(S_OK, pControl->Fire(12, {Long(1)}));
    // A handler's exception stays in the container.
    EXPECT_EQ(DISP_E_EXCEPTION, pControl->Fire(9, {Short(1), Long(3)}));
    // Five events leave three lines: the wrong count and the unmapped event add none. For event 9
    // the short 1 arrives as a BOOL and the long 3 as a double, hence 3.000000.
    EXPECT_EQ((std::vector<std::string>{"seven 42 backup.zbm 9", "eight", "nine 1 3.000000"}), m_container.m_events);
}

TEST_F(ControlHostingTest, DestroyingTheHostReleasesTheControl)
{
    // Compared as a difference, so controls left from elsewhere do not disturb the test.
    int nLivingBefore = CTestControl::s_nLiving;
    CWnd control;
    ASSERT_TRUE(control.CreateControl(kTestClsid, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_container, kControlId));
    CTestControl* pControl = CTestControl::s_pLast;
    IDispatch* pSink = pControl->m_pSink;
    // Without these two references the control and its sink could be deleted along with the host,
    // and the checks below would use freed memory.
    pSink->AddRef();
    pControl->AddRef();
    EXPECT_EQ(nLivingBefore + 1, CTestControl::s_nLiving);

    control.DestroyWindow();
    EXPECT_EQ(nullptr, control.GetControlSite());
    // Only the test's own reference is left; an event after this goes nowhere.
    EXPECT_EQ(0u, pControl->Release());
    EXPECT_EQ(nLivingBefore, CTestControl::s_nLiving);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // The container does handle event 8, so the empty list below proves that the sink was cut off
    // from it. The sink object itself must still answer for as long as someone holds a reference.
    EXPECT_EQ(S_OK, pSink->Invoke(8, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
    EXPECT_TRUE(m_container.m_events.empty());
    pSink->Release();
}

}  // namespace
