// Message maps: each class with handlers lists them between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP;
// a message not found in a class's map is looked up in its base class's map, and so on up to CWnd.
//
// Every entry holds a small function (a thunk) made from the handler by a template, which unpacks
// the message parameters into the handler's arguments. A handler with the wrong signature for its
// macro therefore fails to compile. Arguments that wrap handles (CDC*, CWnd*, CMenu*, CPoint) are
// made from the types the handler itself declares, so this header needs none of those classes.
#pragma once

#include "mfc/Afx.h"

#include <tuple>
#include <type_traits>

class CCmdTarget;

// One message being dispatched to a handler: its parameters, the command or control id for command
// and notification handlers, and the result the window procedure returns.
struct AFX_MSGCALL
{
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    LRESULT lResult;
};

// Calls the handler; FALSE when the handler declined the message (only the *_EX reflection
// handlers and a NULL brush from a reflected WM_CTLCOLOR do).
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;  // window message; WM_COMMAND and WM_NOTIFY for commands and notifications
    UINT nCode;     // control notification code (WM_NOTIFY codes as their low word), 0 for messages
    UINT nID;       // first and last control or command id
    UINT nLastID;
    AFX_PMSGTHUNK pfnThunk;  // NULL ends a map
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Messages a parent passes back to the child control they concern ("reflection"): the child's map
// lists them as WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00
// All WM_CTLCOLORxxx messages reach handlers as this one, with the control type (CTLCOLOR_xxx).
#define WM_CTLCOLOR 0x0019
// Sent to a dialog while its modal loop is idle (wParam MSGF_DIALOGBOX, lParam the idle count).
#define WM_KICKIDLE 0x036A

#define CN_COMMAND 0

// Argument and class types of a handler, taken from its member function pointer type.
template <class T>
struct AfxHandlerTraits;
template <class C, class R, class... A>
struct AfxHandlerTraits<R (C::*)(A...)>
{
    using Class = C;
    template <size_t N>
    using Arg = std::tuple_element_t<N, std::tuple<A...>>;
};

template <auto pfn>
using AfxHandlerClass = typename AfxHandlerTraits<decltype(pfn)>::Class;
template <auto pfn, size_t N>
using AfxHandlerArg = typename AfxHandlerTraits<decltype(pfn)>::template Arg<N>;

// The wrapper object of a handle, of the type the handler takes (CWnd*, CDC*, CMenu*, …).
template <auto pfn, size_t N, class H>
AfxHandlerArg<pfn, N> AfxWrapArg(H h)
{
    using P = AfxHandlerArg<pfn, N>;
    return static_cast<P>(std::remove_pointer_t<P>::FromHandle(h));
}

// A point argument (CPoint) from the coordinates packed into lParam.
template <auto pfn, size_t N>
AfxHandlerArg<pfn, N> AfxPointArg(LPARAM lParam)
{
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    return AfxHandlerArg<pfn, N>(pt);
}

// Defines a thunk family: `call` is the message, `p` the object; the statement calls the handler.
#define AFX_MSG_THUNK(name, statement) \
    template <auto pfn> \
    BOOL name(CCmdTarget* pTarget, AFX_MSGCALL& call) \
    { \
        auto* p = static_cast<AfxHandlerClass<pfn>*>(pTarget); \
        (void)call; \
        statement; \
        return TRUE; \
    }

namespace AfxThunk
{
AFX_MSG_THUNK(Void, (p->*pfn)())
AFX_MSG_THUNK(Id, (p->*pfn)(call.nID))
AFX_MSG_THUNK(Message, call.lResult = (p->*pfn)(call.wParam, call.lParam))
AFX_MSG_THUNK(Notify, (p->*pfn)(reinterpret_cast<NMHDR*>(call.lParam), &call.lResult))
AFX_MSG_THUNK(NotifyRange, (p->*pfn)(call.nID, reinterpret_cast<NMHDR*>(call.lParam), &call.lResult))
AFX_MSG_THUNK(Create, call.lResult = (p->*pfn)(reinterpret_cast<LPCREATESTRUCTA>(call.lParam)))
AFX_MSG_THUNK(Size, (p->*pfn)((UINT)call.wParam, (short)LOWORD(call.lParam), (short)HIWORD(call.lParam)))
AFX_MSG_THUNK(Move, (p->*pfn)((short)LOWORD(call.lParam), (short)HIWORD(call.lParam)))
AFX_MSG_THUNK(Timer, (p->*pfn)((UINT_PTR)call.wParam))
AFX_MSG_THUNK(EraseBkgnd, call.lResult = (p->*pfn)(AfxWrapArg<pfn, 0>((HDC)call.wParam)))
AFX_MSG_THUNK(CtlColor, call.lResult = (LRESULT)(p->*pfn)(AfxWrapArg<pfn, 0>((HDC)call.wParam),
                                                          AfxWrapArg<pfn, 1>((HWND)call.lParam), call.nID))
AFX_MSG_THUNK(DrawItem, (p->*pfn)((int)call.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
AFX_MSG_THUNK(MeasureItem, (p->*pfn)((int)call.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
AFX_MSG_THUNK(Mouse, (p->*pfn)((UINT)call.wParam, AfxPointArg<pfn, 1>(call.lParam)))
AFX_MSG_THUNK(Key, (p->*pfn)((UINT)call.wParam, LOWORD(call.lParam), HIWORD(call.lParam)))
AFX_MSG_THUNK(SetCursor, call.lResult = (p->*pfn)(AfxWrapArg<pfn, 0>((HWND)call.wParam), LOWORD(call.lParam),
                                                  HIWORD(call.lParam)))
AFX_MSG_THUNK(Focus, (p->*pfn)(AfxWrapArg<pfn, 0>((HWND)call.wParam)))
AFX_MSG_THUNK(ShowWindow, (p->*pfn)((BOOL)call.wParam, (UINT)call.lParam))
AFX_MSG_THUNK(Enable, (p->*pfn)((BOOL)call.wParam))
AFX_MSG_THUNK(Scroll, (p->*pfn)(LOWORD(call.wParam), (short)HIWORD(call.wParam), AfxWrapArg<pfn, 2>((HWND)call.lParam)))
AFX_MSG_THUNK(ContextMenu, (p->*pfn)(AfxWrapArg<pfn, 0>((HWND)call.wParam), AfxPointArg<pfn, 1>(call.lParam)))
AFX_MSG_THUNK(GetMinMaxInfo, (p->*pfn)(reinterpret_cast<MINMAXINFO*>(call.lParam)))
AFX_MSG_THUNK(HelpInfo, call.lResult = (p->*pfn)(reinterpret_cast<HELPINFO*>(call.lParam)))
AFX_MSG_THUNK(SysCommand, (p->*pfn)((UINT)call.wParam, call.lParam))
AFX_MSG_THUNK(DeviceChange, call.lResult = (p->*pfn)((UINT)call.wParam, (DWORD_PTR)call.lParam))
AFX_MSG_THUNK(SettingChange, (p->*pfn)((UINT)call.wParam, reinterpret_cast<LPCSTR>(call.lParam)))
AFX_MSG_THUNK(ResultVoid, call.lResult = (LRESULT)(p->*pfn)())
AFX_MSG_THUNK(NcHitTest, call.lResult = (LRESULT)(p->*pfn)(AfxPointArg<pfn, 0>(call.lParam)))
AFX_MSG_THUNK(MouseActivate, call.lResult = (p->*pfn)(AfxWrapArg<pfn, 0>((HWND)call.wParam), LOWORD(call.lParam),
                                                      HIWORD(call.lParam)))
AFX_MSG_THUNK(Activate, (p->*pfn)(LOWORD(call.wParam), AfxWrapArg<pfn, 1>((HWND)call.lParam), HIWORD(call.wParam)))
AFX_MSG_THUNK(ActivateApp, (p->*pfn)((BOOL)call.wParam, (DWORD)call.lParam))
AFX_MSG_THUNK(InitMenuPopup, (p->*pfn)(AfxWrapArg<pfn, 0>((HMENU)call.wParam), LOWORD(call.lParam),
                                       (BOOL)HIWORD(call.lParam)))
AFX_MSG_THUNK(MouseWheel, call.lResult = (p->*pfn)(LOWORD(call.wParam), (short)HIWORD(call.wParam),
                                                   AfxPointArg<pfn, 2>(call.lParam)))
AFX_MSG_THUNK(DropFiles, (p->*pfn)((HDROP)call.wParam))
AFX_MSG_THUNK(WindowPos, (p->*pfn)(reinterpret_cast<WINDOWPOS*>(call.lParam)))
AFX_MSG_THUNK(CaptureChanged, (p->*pfn)(AfxWrapArg<pfn, 0>((HWND)call.lParam)))
AFX_MSG_THUNK(EndSession, (p->*pfn)((BOOL)call.wParam))

// Reflected messages: the handler may decline, and the parent then handles the message itself.
AFX_MSG_THUNK(ReflectCtlColor,
              call.lResult = (LRESULT)(p->*pfn)(AfxWrapArg<pfn, 0>((HDC)call.wParam), call.nID);
              if (call.lResult == 0) return FALSE)
AFX_MSG_THUNK(ReflectDrawItem, (p->*pfn)(reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
AFX_MSG_THUNK(ReflectMeasureItem, (p->*pfn)(reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
AFX_MSG_THUNK(ReflectScroll, (p->*pfn)(LOWORD(call.wParam), (short)HIWORD(call.wParam)))

template <auto pfn>
BOOL NotifyEx(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    auto* p = static_cast<AfxHandlerClass<pfn>*>(pTarget);
    return (p->*pfn)(reinterpret_cast<NMHDR*>(call.lParam), &call.lResult);
}

template <auto pfn>
BOOL CommandEx(CCmdTarget* pTarget, AFX_MSGCALL&)
{
    auto* p = static_cast<AfxHandlerClass<pfn>*>(pTarget);
    return (p->*pfn)();
}
}  // namespace AfxThunk

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries}; \
        return &messageMap; \
    }

// Window messages. The handler names are fixed, as each macro names its handler.
#define AFX_ON_WM(msg, thunk, fn) {msg, 0, 0, 0, &AfxThunk::thunk<&ThisClass::fn>},
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, Void, OnDestroy)
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, Void, OnPaint)
#define ON_WM_NCPAINT() AFX_ON_WM(WM_NCPAINT, Void, OnNcPaint)
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, Size, OnSize)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, Move, OnMove)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, Timer, OnTimer)
#define ON_WM_CTLCOLOR() AFX_ON_WM(WM_CTLCOLOR, CtlColor, OnCtlColor)
#define ON_WM_DRAWITEM() AFX_ON_WM(WM_DRAWITEM, DrawItem, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_ON_WM(WM_MEASUREITEM, MeasureItem, OnMeasureItem)
#define ON_WM_LBUTTONDOWN() AFX_ON_WM(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_WM(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON_WM(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ON_WM(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_MOUSEWHEEL() AFX_ON_WM(WM_MOUSEWHEEL, MouseWheel, OnMouseWheel)
#define ON_WM_MOUSEACTIVATE() AFX_ON_WM(WM_MOUSEACTIVATE, MouseActivate, OnMouseActivate)
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_ON_WM(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, Key, OnChar)
#define ON_WM_SETCURSOR() AFX_ON_WM(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, Enable, OnEnable)
#define ON_WM_HSCROLL() AFX_ON_WM(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_WM(WM_VSCROLL, Scroll, OnVScroll)
#define ON_WM_CONTEXTMENU() AFX_ON_WM(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_GETMINMAXINFO() AFX_ON_WM(WM_GETMINMAXINFO, GetMinMaxInfo, OnGetMinMaxInfo)
#define ON_WM_HELPINFO() AFX_ON_WM(WM_HELP, HelpInfo, OnHelpInfo)
#define ON_WM_SYSCOMMAND() AFX_ON_WM(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_DEVICECHANGE() AFX_ON_WM(WM_DEVICECHANGE, DeviceChange, OnDeviceChange)
#define ON_WM_SETTINGCHANGE() AFX_ON_WM(WM_SETTINGCHANGE, SettingChange, OnSettingChange)
#define ON_WM_QUERYDRAGICON() AFX_ON_WM(WM_QUERYDRAGICON, ResultVoid, OnQueryDragIcon)
#define ON_WM_GETDLGCODE() AFX_ON_WM(WM_GETDLGCODE, ResultVoid, OnGetDlgCode)
#define ON_WM_NCHITTEST() AFX_ON_WM(WM_NCHITTEST, NcHitTest, OnNcHitTest)
#define ON_WM_ACTIVATE() AFX_ON_WM(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_ON_WM(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_INITMENUPOPUP() AFX_ON_WM(WM_INITMENUPOPUP, InitMenuPopup, OnInitMenuPopup)
#define ON_WM_DROPFILES() AFX_ON_WM(WM_DROPFILES, DropFiles, OnDropFiles)
#define ON_WM_WINDOWPOSCHANGED() AFX_ON_WM(WM_WINDOWPOSCHANGED, WindowPos, OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() AFX_ON_WM(WM_WINDOWPOSCHANGING, WindowPos, OnWindowPosChanging)
#define ON_WM_CANCELMODE() AFX_ON_WM(WM_CANCELMODE, Void, OnCancelMode)
#define ON_WM_CAPTURECHANGED() AFX_ON_WM(WM_CAPTURECHANGED, CaptureChanged, OnCaptureChanged)
#define ON_WM_ENDSESSION() AFX_ON_WM(WM_ENDSESSION, EndSession, OnEndSession)
#define ON_WM_QUERYENDSESSION() AFX_ON_WM(WM_QUERYENDSESSION, ResultVoid, OnQueryEndSession)

// LRESULT handler(WPARAM, LPARAM) for any message, usually WM_USER/WM_APP based ones.
#define ON_MESSAGE(msg, fn) {msg, 0, 0, 0, &AfxThunk::Message<&ThisClass::fn>},

// Commands (menu items, buttons) and control notifications: void handler().
#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), &AfxThunk::Void<&ThisClass::fn>},
// void handler(UINT nID) for every id from id1 to id2.
#define ON_COMMAND_RANGE(id1, id2, fn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id1), (UINT)(id2), &AfxThunk::Id<&ThisClass::fn>},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), &AfxThunk::Void<&ThisClass::fn>},
#define ON_CONTROL_RANGE(code, id1, id2, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id1), (UINT)(id2), &AfxThunk::Id<&ThisClass::fn>},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

// void handler(NMHDR*, LRESULT*) for a notification (WM_NOTIFY) from control id.
#define ON_NOTIFY(code, id, fn) {WM_NOTIFY, (WORD)(code), (UINT)(id), (UINT)(id), &AfxThunk::Notify<&ThisClass::fn>},
// void handler(UINT nID, NMHDR*, LRESULT*) for controls id1 to id2.
#define ON_NOTIFY_RANGE(code, id1, id2, fn) \
    {WM_NOTIFY, (WORD)(code), (UINT)(id1), (UINT)(id2), &AfxThunk::NotifyRange<&ThisClass::fn>},

// Reflection: the control handles what it sent its parent. The plain forms keep the message from
// the parent; the _EX forms return BOOL and pass the message on to the parent when FALSE.
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, &AfxThunk::Notify<&ThisClass::fn>},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, &AfxThunk::NotifyEx<&ThisClass::fn>},
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, &AfxThunk::Void<&ThisClass::fn>},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, &AfxThunk::CommandEx<&ThisClass::fn>},
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a NULL brush lets the parent answer.
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, &AfxThunk::ReflectCtlColor<&ThisClass::CtlColor>},
#define ON_WM_DRAWITEM_REFLECT() \
    {WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, &AfxThunk::ReflectDrawItem<&ThisClass::DrawItem>},
#define ON_WM_MEASUREITEM_REFLECT() \
    {WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, &AfxThunk::ReflectMeasureItem<&ThisClass::MeasureItem>},
#define ON_WM_HSCROLL_REFLECT() \
    {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, &AfxThunk::ReflectScroll<&ThisClass::HScroll>},
#define ON_WM_VSCROLL_REFLECT() \
    {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, &AfxThunk::ReflectScroll<&ThisClass::VScroll>},

// Marks message handlers in class declarations.
#define afx_msg
