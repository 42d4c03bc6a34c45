/*
 * Captures windows or screen areas as RGB pixels, to be saved as PNG files or compared as colours.
 * The public functions go through CaptureDC, those for a window by way of CaptureWindow, and pass
 * the rows on to WritePngFile or ToColors. SaveScreenshot and ScreenshotPixel first raise and
 * redraw the window; the others take what is there. Failure comes back as an empty string, an
 * empty vector or CLR_INVALID.
 */
#include "mfc/testkit/Screenshot.h"

#include "mfc/testkit/PngFile.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"

#include <vector>

namespace {

// Copies (x, y, nWidth, nHeight) of hdcSource with BitBlt into a 24-bit top-down DIB and hands the
// pixels over as RGB rows.
BOOL CaptureDC(HDC hdcSource, int x, int y, int nWidth, int nHeight, std::vector<BYTE>& rgb)
{
    if (hdcSource == nullptr || nWidth <= 0 || nHeight <= 0)
        return FALSE;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height puts the top row first in memory, the order WritePngFile expects.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC hdcMemory = ::CreateCompatibleDC(hdcSource);
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hdcSource, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    BOOL bOK = FALSE;
    if (hBitmap != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hdcMemory, hBitmap);
        // GDI may hold drawing calls back in a batch, so the flush that follows is needed before
        // pBits is read directly.
        bOK = ::BitBlt(hdcMemory, 0, 0, nWidth, nHeight, hdcSource, x, y, SRCCOPY);
        ::GdiFlush();
        if (bOK) {
            // DIB rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of
            // pixels and a stride of 16. The RGB rows have no padding, so the two offsets below
            // differ.
            int nStride = (nWidth * 3 + 3) & ~3;
            rgb.resize((size_t)nWidth * nHeight * 3);
            for (int row = 0; row < nHeight; ++row) {
                const BYTE* src = static_cast<const BYTE*>(pBits) + (size_t)row * nStride;
                BYTE* dst = rgb.data() + (size_t)row * nWidth * 3;
                for (int col = 0; col < nWidth; ++col) {
                    // The DIB stores blue, green, red; the first and third bytes change places.
                    dst[col * 3] = src[col * 3 + 2];
                    dst[col * 3 + 1] = src[col * 3 + 1];
                    dst[col * 3 + 2] = src[col * 3];
                }
            }
        }
        ::SelectObject(hdcMemory, hOld);
        ::DeleteObject(hBitmap);
    }
    ::DeleteDC(hdcMemory);
    return bOK;
}

// The window as it draws itself, from its own device context; this catches the child controls too,
// unlike PrintWindow.
BOOL CaptureWindow(HWND hWnd, int& nWidth, int& nHeight, std::vector<BYTE>& rgb)
{
    RECT rc;
    if (!::GetWindowRect(hWnd, &rc))
        return FALSE;
    // The size includes caption and borders, so pixel (0, 0) is the window's corner, not that of
    // its client area.
    nWidth = rc.right - rc.left;
    nHeight = rc.bottom - rc.top;
    HDC hdcWindow = ::GetWindowDC(hWnd);
    // When there is no device context, CaptureDC refuses the null handle.
    BOOL bOK = CaptureDC(hdcWindow, 0, 0, nWidth, nHeight, rgb);
    ::ReleaseDC(hWnd, hdcWindow);
    return bOK;
}

std::vector<COLORREF> ToColors(const std::vector<BYTE>& rgb)
{
    std::vector<COLORREF> pixels;
    pixels.reserve(rgb.size() / 3);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    return pixels;
}

void BringToScreen(HWND hWnd)
{
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Handles what showing and redrawing the window left in the message queue before the picture
    // is taken.
    PumpPending();
}

}  // namespace

CString ScreenshotFolder()
{
    // Climbs from the test program to the nearest folder with a CMakeCache.txt: for C:\b\mfc\t.exe
    // it tries C:\b\mfc, then C:\b.
    CString folder(TestProgramPath().c_str());
    for (;;) {
        int nSlash = folder.ReverseFind('\\');
        // No backslash left (-1), or only a leading one, ends the climb without a result.
        if (nSlash <= 0)
            return CString();
        folder = folder.Left(nSlash);
        if (::GetFileAttributesA(folder + "\\CMakeCache.txt") != INVALID_FILE_ATTRIBUTES)
            break;
    }
    // The result of creating the folder is not looked at, as it may exist from an earlier run.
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
    // The bounds can be checked only after the capture, which sets the width and height.
    if (!CaptureWindow(hWnd, nWidth, nHeight, rgb) || x < 0 || y < 0 || x >= nWidth || y >= nHeight)
        return CLR_INVALID;
    // In a window 100 pixels wide, (3, 2) is pixel 203 and starts at byte 609.
    const BYTE* p = rgb.data() + ((size_t)y * nWidth + x) * 3;
    return RGB(p[0], p[1], p[2]);
}

// The pixels come row by row from the rectangle's top left, so the screen point (x, y) is at (y -
// top) * width + (x - left). An empty rectangle gives no pixels.
std::vector<COLORREF> ScreenPixels(const RECT& rect)
{
    std::vector<BYTE> rgb;
    HDC hdcScreen = ::GetDC(nullptr);
    BOOL bOK = CaptureDC(hdcScreen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, rgb);
    ::ReleaseDC(nullptr, hdcScreen);
    return bOK ? ToColors(rgb) : std::vector<COLORREF>();
}

// Does not raise or redraw the window, so a test sees what is drawn at that moment.
std::vector<COLORREF> WindowPixels(HWND hWnd)
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> rgb;
    return CaptureWindow(hWnd, nWidth, nHeight, rgb) ? ToColors(rgb) : std::vector<COLORREF>();
}

CString SaveScreenArea(const RECT& rect, LPCSTR lpszName)
{
    std::vector<BYTE> rgb;
    HDC hdcScreen = ::GetDC(nullptr);
    int nWidth = rect.right - rect.left;
    int nHeight = rect.bottom - rect.top;
    BOOL bOK = CaptureDC(hdcScreen, rect.left, rect.top, nWidth, nHeight, rgb);
    ::ReleaseDC(nullptr, hdcScreen);
    CString folder = ScreenshotFolder();
    // Checked after the screen's device context is released, so no path keeps it.
    if (!bOK || folder.IsEmpty())
        return CString();
    CString path = folder + "\\" + lpszName + ".png";
    return WritePngFile(path, nWidth, nHeight, rgb) ? path : CString();
}
