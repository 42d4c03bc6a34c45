// Event sink maps: which member of a container window handles which event of which of its child
// controls (ActiveX controls hosted through CWnd::CreateControl). The handler's parameter types
// say how the event's arguments are converted (short, int/BOOL, long, double, LPCSTR or CString);
// it returns BOOL. An event whose argument count does not fit its handler is refused with
// DISP_E_BADPARAMCOUNT; events without a handler are ignored.
//
//   BEGIN_EVENTSINK_MAP(CBurnDlg, CDialog)
//       ON_EVENT(1016, 16, OnDvdProgress)    // BOOL OnDvdProgress(long, long nDone, long nTotal)
//   END_EVENTSINK_MAP()
#pragma once

#include "mfc/String.h"

#include <tuple>
#include <type_traits>
#include <utility>

class CWnd;

typedef HRESULT (*AFX_PEVENTTHUNK)(CWnd* pWnd, DISPPARAMS* pParams);

struct AFX_EVENTSINKMAP_ENTRY
{
    UINT nCtrlID;
    DISPID dispid;
    AFX_PEVENTTHUNK pfnThunk;   // NULL ends a map
};

struct AFX_EVENTSINKMAP
{
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// An event argument converted to what a handler takes; DISP_E_TYPEMISMATCH when it cannot be.
HRESULT AfxLoadEventArg(const VARIANTARG& arg, short& value);
HRESULT AfxLoadEventArg(const VARIANTARG& arg, int& value);
HRESULT AfxLoadEventArg(const VARIANTARG& arg, long& value);
HRESULT AfxLoadEventArg(const VARIANTARG& arg, double& value);
HRESULT AfxLoadEventArg(const VARIANTARG& arg, CString& value);

// Where an argument is kept while the handler runs: texts as CString.
template <class A>
struct AfxEventStorage
{
    using type = std::decay_t<A>;
};
template <>
struct AfxEventStorage<LPCSTR>
{
    using type = CString;
};

template <class T>
struct AfxEventHandlerTraits;
template <class C, class... A>
struct AfxEventHandlerTraits<BOOL (C::*)(A...)>
{
    using Class = C;
    static constexpr size_t kArgs = sizeof...(A);
};

template <class C, class... A, size_t... I>
HRESULT AfxCallEventHandler(C* p, BOOL (C::*pfn)(A...), DISPPARAMS* pParams, std::index_sequence<I...>)
{
    if (pParams == nullptr || pParams->cArgs != sizeof...(A))
        return DISP_E_BADPARAMCOUNT;
    std::tuple<typename AfxEventStorage<A>::type...> args;
    HRESULT hr = S_OK;
    // DISPPARAMS hold the arguments last to first.
    ((hr = SUCCEEDED(hr) ? AfxLoadEventArg(pParams->rgvarg[sizeof...(A) - 1 - I], std::get<I>(args)) : hr), ...);
    if (FAILED(hr))
        return hr;
    (p->*pfn)(std::get<I>(args)...);
    return S_OK;
}

template <auto pfn>
HRESULT AfxEventThunk(CWnd* pWnd, DISPPARAMS* pParams)
{
    using Traits = AfxEventHandlerTraits<decltype(pfn)>;
    return AfxCallEventHandler(static_cast<typename Traits::Class*>(pWnd), pfn, pParams,
                               std::make_index_sequence<Traits::kArgs>());
}

#define DECLARE_EVENTSINK_MAP() \
protected: \
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap(); \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass) \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_EVENTSINKMAP_ENTRY _eventEntries[] = {

// Event dispid of child control id goes to the member fn.
#define ON_EVENT(id, dispid, fn) {(UINT)(id), (DISPID)(dispid), &AfxEventThunk<&ThisClass::fn>},

#define END_EVENTSINK_MAP() \
            {0, 0, nullptr}}; \
        static const AFX_EVENTSINKMAP eventSinkMap = {&TheBaseClass::GetThisEventSinkMap, _eventEntries}; \
        return &eventSinkMap; \
    }
