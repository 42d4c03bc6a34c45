#include "mfc/testkit/Screenshot.h"

#include "mfc/testkit/PngFile.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"

#include <vector>

namespace {

// Calls BitBlt from the window's own device context into a 24-bit top-down DIB and hands the
// pixels over as RGB rows; this catches the child controls too, unlike PrintWindow.
BOOL CaptureWindow(HWND hWnd, int& nWidth, int& nHeight, std::vector<BYTE>& rgb)
{
    RECT rc;
    if (!::GetWindowRect(hWnd, &rc))
        return FALSE;
    nWidth = rc.right - rc.left;
    nHeight = rc.bottom - rc.top;
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC hdcWindow = ::GetWindowDC(hWnd);
    HDC hdcMemory = ::CreateCompatibleDC(hdcWindow);
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hdcWindow, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    BOOL bOK = FALSE;
    if (hBitmap != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hdcMemory, hBitmap);
        bOK = ::BitBlt(hdcMemory, 0, 0, nWidth, nHeight, hdcWindow, 0, 0, SRCCOPY);
        ::GdiFlush();
        if (bOK) {
            int nStride = (nWidth * 3 + 3) & ~3;
            rgb.resize((size_t)nWidth * nHeight * 3);
            for (int y = 0; y < nHeight; ++y) {
                const BYTE* src = static_cast<const BYTE*>(pBits) + (size_t)y * nStride;
                BYTE* dst = rgb.data() + (size_t)y * nWidth * 3;
                for (int x = 0; x < nWidth; ++x) {
                    dst[x * 3] = src[x * 3 + 2];
                    dst[x * 3 + 1] = src[x * 3 + 1];
                    dst[x * 3 + 2] = src[x * 3];
                }
            }
        }
        ::SelectObject(hdcMemory, hOld);
        ::DeleteObject(hBitmap);
    }
    ::DeleteDC(hdcMemory);
    ::ReleaseDC(hWnd, hdcWindow);
    return bOK;
}

void BringToScreen(HWND hWnd)
{
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
}

}  // namespace

CString ScreenshotFolder()
{
    CString folder(TestProgramPath().c_str());
    for (;;) {
        int nSlash = folder.ReverseFind('\\');
        if (nSlash <= 0)
            return CString();
        folder = folder.Left(nSlash);
        if (::GetFileAttributesA(folder + "\\CMakeCache.txt") != INVALID_FILE_ATTRIBUTES)
            break;
    }
    folder += "\\screenshots";
    ::CreateDirectoryA(folder, nullptr);
    return folder;
}

CString SaveScreenshot(HWND hWnd, LPCSTR lpszName)
{
    BringToScreen(hWnd);
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> rgb;
    CString folder = ScreenshotFolder();
    if (folder.IsEmpty() || !CaptureWindow(hWnd, nWidth, nHeight, rgb))
        return CString();
    CString path = folder + "\\" + lpszName + ".png";
    return WritePngFile(path, nWidth, nHeight, rgb) ? path : CString();
}

COLORREF ScreenshotPixel(HWND hWnd, int x, int y)
{
    BringToScreen(hWnd);
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> rgb;
    if (!CaptureWindow(hWnd, nWidth, nHeight, rgb) || x < 0 || y < 0 || x >= nWidth || y >= nHeight)
        return CLR_INVALID;
    const BYTE* p = rgb.data() + ((size_t)y * nWidth + x) * 3;
    return RGB(p[0], p[1], p[2]);
}
