/*
 * Prints through a printer's device context with the GDI calls StartDoc, StartPage, EndPage and
 * EndDoc, whose results above zero mean success.
 */
#include "platform/HtmlPrintSink.h"

CPrinterPrintSink::~CPrinterPrintSink()
{
    if (m_hDC != nullptr)
        ::DeleteDC(m_hDC);
}

SIZE CPrinterPrintSink::GetPageSize()
{
    return {::GetDeviceCaps(m_hDC, HORZRES), ::GetDeviceCaps(m_hDC, VERTRES)};
}

SIZE CPrinterPrintSink::GetResolution()
{
    return {::GetDeviceCaps(m_hDC, LOGPIXELSX), ::GetDeviceCaps(m_hDC, LOGPIXELSY)};
}

BOOL CPrinterPrintSink::StartDocument(LPCSTR lpszName)
{
    DOCINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = lpszName;
    return ::StartDocA(m_hDC, &info) > 0;
}

HDC CPrinterPrintSink::StartPage()
{
    // The page is drawn on the same context that serves as the reference for measuring, so the
    // caller must not delete it.
    return ::StartPage(m_hDC) > 0 ? m_hDC : nullptr;
}

BOOL CPrinterPrintSink::EndPage()
{
    return ::EndPage(m_hDC) > 0;
}

BOOL CPrinterPrintSink::EndDocument()
{
    return ::EndDoc(m_hDC) > 0;
}

void CPrinterPrintSink::AbortDocument()
{
    ::AbortDoc(m_hDC);
}
