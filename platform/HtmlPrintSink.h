// Where printed pages go. A printer takes a document of pages (StartDoc, StartPage, EndPage,
// EndDoc); another sink may take each page apart (tests keep one metafile per page). The pages
// are laid out on the sink's reference context, in the layout's units (CHtmlPages).
#pragma once

#include "mfc/Afx.h"

class CHtmlPrintSink
{
public:
    virtual ~CHtmlPrintSink() = default;
    // The context the pages are measured on; valid while the sink lives.
    virtual HDC GetReferenceDC() = 0;
    // The printable page in device pixels, and the device's pixels per inch.
    virtual SIZE GetPageSize() = 0;
    virtual SIZE GetResolution() = 0;
    virtual BOOL StartDocument(LPCSTR lpszName) = 0;
    // The context to draw the next page on (mapped by the caller); NULL when the page cannot start.
    virtual HDC StartPage() = 0;
    virtual BOOL EndPage() = 0;
    virtual BOOL EndDocument() = 0;
    // Gives up a document that was started.
    virtual void AbortDocument() = 0;
};

// A printer's device context (from the print dialog), deleted with the sink.
class CPrinterPrintSink : public CHtmlPrintSink
{
public:
    explicit CPrinterPrintSink(HDC hPrinterDC) : m_hDC(hPrinterDC) {}
    ~CPrinterPrintSink() override;
    CPrinterPrintSink(const CPrinterPrintSink&) = delete;
    CPrinterPrintSink& operator=(const CPrinterPrintSink&) = delete;

    HDC GetReferenceDC() override { return m_hDC; }
    SIZE GetPageSize() override;
    SIZE GetResolution() override;
    BOOL StartDocument(LPCSTR lpszName) override;
    HDC StartPage() override;
    BOOL EndPage() override;
    BOOL EndDocument() override;
    void AbortDocument() override;

private:
    HDC m_hDC;
};
