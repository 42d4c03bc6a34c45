/*
 * Turns a bitmap resource into a GDI bitmap whose button colours follow the system's colour
 * scheme. The function first checks the header and the computed sizes against the length of the
 * resource. It then recolours a private copy of the header and colour table, and hands GDI that
 * copy together with the pixel data still in the resource.
 */
#include "mfc/SysColorBitmap.h"

#include <string.h>

#include <vector>

namespace {

struct ColorMap
{
    COLORREF rgbStandard;
    int nSysColor;
};

const ColorMap kButtonColors[] = {
    {RGB(0, 0, 0), COLOR_BTNTEXT},
    {RGB(128, 128, 128), COLOR_BTNSHADOW},
    {RGB(192, 192, 192), COLOR_BTNFACE},
    {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
};

}  // namespace

HBITMAP AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc)
{
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hInst, hRsrc) : nullptr;
    const BYTE* pData = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    DWORD dwSize = hRsrc != nullptr ? ::SizeofResource(hInst, hRsrc) : 0;
    if (pData == nullptr || dwSize < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    memcpy(&header, pData, sizeof header);
    if (header.biSize < sizeof header || header.biSize > dwSize || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1 || header.biCompression != BI_RGB)
        return nullptr;
    // A biClrUsed of 0 means a full table: 4 bits per pixel give 1 << 4 = 16 entries.
    DWORD dwColors = header.biBitCount <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : 1u << header.biBitCount) : 0;
    if (dwColors > 256)
        return nullptr;
    // A negative height marks rows stored top-down. Widening before the negation keeps the
    // smallest LONG from overflowing.
    LONGLONG llHeight = header.biHeight < 0 ? -(LONGLONG)header.biHeight : header.biHeight;
    // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2, so 8 bytes.
    LONGLONG llStride = (((LONGLONG)header.biWidth * header.biBitCount + 31) / 32) * 4;
    LONGLONG llBitsOffset = (LONGLONG)header.biSize + dwColors * sizeof(RGBQUAD);
    if (llBitsOffset + llStride * llHeight > dwSize)
        return nullptr;

    // A copy of the header and colour table, with the button colours replaced.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + dwColors * sizeof(RGBQUAD));
    auto* pInfoHeader = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    memcpy(pInfoHeader, &header, sizeof header);
    // A longer header is cut to the basic one, so biSize must be reset for GDI to find the colour
    // table right behind it.
    pInfoHeader->biSize = sizeof(BITMAPINFOHEADER);
    auto* pColors = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    memcpy(pColors, pData + header.biSize, dwColors * sizeof(RGBQUAD));
    for (DWORD i = 0; i < dwColors; i++) {
        COLORREF rgb = RGB(pColors[i].rgbRed, pColors[i].rgbGreen, pColors[i].rgbBlue);
        for (const ColorMap& map : kButtonColors) {
            if (rgb != map.rgbStandard)
                continue;
            COLORREF sys = ::GetSysColor(map.nSysColor);
            pColors[i].rgbRed = GetRValue(sys);
            pColors[i].rgbGreen = GetGValue(sys);
            pColors[i].rgbBlue = GetBValue(sys);
            break;
        }
    }
    HDC hdcScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateDIBitmap(hdcScreen, pInfoHeader, CBM_INIT, pData + llBitsOffset,
                                       reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hdcScreen);
    return hBitmap;
}
