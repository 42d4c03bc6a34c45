/*
 * Keeps a list of chosen messages that reach a window which is never shown. The window finds its
 * recorder through its user data, which is set after creation and cleared before destruction, so
 * messages outside that span get default handling.
 */
#include "mfc/testkit/MessageRecorder.h"

#include <algorithm>

namespace {

const char g_szClass[] = "ZelvoTestMessageRecorder";

}  // namespace

CMessageRecorder::CMessageRecorder(std::initializer_list<UINT> messages) : m_messages(messages)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CMessageRecorder::WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = g_szClass;
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowExA(0, g_szClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
}

CMessageRecorder::~CMessageRecorder()
{
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CMessageRecorder::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    auto pRecorder = reinterpret_cast<CMessageRecorder*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pRecorder != nullptr &&
        std::find(pRecorder->m_messages.begin(), pRecorder->m_messages.end(), nMessage) != pRecorder->m_messages.end()) {
        Record record;
        record.nMessage = nMessage;
        record.wParam = wParam;
        record.lParam = lParam;
        record.bSent = ::InSendMessage();
        // The hook gets the record before it is stored, so what it writes there, such as strText,
        // is kept.
        if (pRecorder->m_onMessage)
            pRecorder->m_onMessage(record);
        pRecorder->m_records.push_back(record);
        // Recorded messages end here with result 0, which is what a sender using SendMessage gets
        // back.
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}
