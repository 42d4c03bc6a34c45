// CMessageRecorder: a hidden window that records the messages of the given ids it receives, in
// the order they are handled, noting whether each was sent or posted. A hook runs while each one
// is handled, so that a sent message's pointer can still be read. The window belongs to the
// thread that made the recorder; its messages arrive while that thread pumps (PumpUntil).
#pragma once

#include "mfc/String.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CMessageRecorder
{
public:
    struct Record
    {
        UINT nMessage = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        BOOL bSent = FALSE;
        CString strText;   // what the hook copied
    };

    explicit CMessageRecorder(std::initializer_list<UINT> messages);
    ~CMessageRecorder();
    CMessageRecorder(const CMessageRecorder&) = delete;
    CMessageRecorder& operator=(const CMessageRecorder&) = delete;

    HWND GetHwnd() const { return m_hWnd; }
    const std::vector<Record>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

    // Runs while a recorded message is handled, on the window's thread.
    std::function<void(Record&)> m_onMessage;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    std::vector<UINT> m_messages;
    std::vector<Record> m_records;
};
