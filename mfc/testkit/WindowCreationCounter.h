// WindowCreationCounter: counts the windows created on the calling thread while it lives (a CBT
// hook sees each one, even one destroyed again before the test looks). For tests that a question
// answered without a person shows nothing.
#pragma once

#include "mfc/Afx.h"

class WindowCreationCounter
{
public:
    WindowCreationCounter();
    ~WindowCreationCounter();
    WindowCreationCounter(const WindowCreationCounter&) = delete;
    WindowCreationCounter& operator=(const WindowCreationCounter&) = delete;

    // FALSE when the hook could not be set: the count then means nothing.
    BOOL IsHooked() const { return m_pOuter != nullptr ? m_pOuter->IsHooked() : m_hHook != nullptr; }
    int Count() const { return m_nCreated; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);

    HHOOK m_hHook;
    int m_nCreated;
    WindowCreationCounter* m_pOuter;
};
