/*
 * Prepares bitmaps for menu images: it recolours them in place and loads 16-colour ones for
 * mapping to the system colours. FadeBitmap and ShadowBitmap share one pixel walk that leaves the
 * face-coloured background alone and differ only in the function giving the new colour. The loader
 * checks the resource's header before handing it on.
 */
#include "controls/MenuImages.h"

#include "controls/MenuLook.h"
#include "mfc/SysColorBitmap.h"

#include <string.h>

#include <functional>

namespace {

// Replaces each pixel of the bitmap that is not the face colour by what newColor makes of it.
void RecolourBitmap(HBITMAP hBitmap, const std::function<COLORREF(COLORREF)>& newColor)
{
    BITMAP bm = {};
    if (::GetObjectA(hBitmap, sizeof bm, &bm) == 0)
        return;
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HDC hdcFace = ::CreateCompatibleDC(hdcScreen);
    ::ReleaseDC(nullptr, hdcScreen);
    // Must come before the compatible bitmap is made, which takes its colour format from the
    // bitmap selected here.
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    // The face colour as this bitmap's device renders it.
    HBITMAP hbmFace = ::CreateCompatibleBitmap(hdc, bm.bmWidth, bm.bmHeight);
    HGDIOBJ hOldFace = ::SelectObject(hdcFace, hbmFace);
    HBRUSH hbrFace = ::CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
    RECT rc = {0, 0, bm.bmWidth, bm.bmHeight};
    ::FillRect(hdcFace, &rc, hbrFace);
    // Read back rather than taken from GetSysColor, because a bitmap of few colours may hold the
    // face colour as a nearby one and the comparison below would then miss it.
    COLORREF clrFace = ::GetPixel(hdcFace, 0, 0);
    for (int x = 0; x < bm.bmWidth; x++) {
        for (int y = 0; y < bm.bmHeight; y++) {
            COLORREF clr = ::GetPixel(hdc, x, y);
            if (clr != clrFace)
                ::SetPixel(hdc, x, y, newColor(clr));
        }
    }
    ::DeleteObject(hbrFace);
    ::SelectObject(hdcFace, hOldFace);
    ::DeleteObject(hbmFace);
    ::DeleteDC(hdcFace);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
}

}  // namespace

void FadeBitmap(HBITMAP hBitmap)
{
    // Each pixel is lightened from its own colour, so the image keeps its shading; a second call
    // lightens it again.
    RecolourBitmap(hBitmap, [](COLORREF clr) { return CMenuLook::Lighten(clr, 0.3); });
}

void ShadowBitmap(HBITMAP hBitmap)
{
    COLORREF clrShadow = ::GetSysColor(COLOR_3DSHADOW);
    if (!CMenuLook::IsThemedXP())
        clrShadow = CMenuLook::Lighten(clrShadow, 0.5);
    // The old colour is ignored, which leaves a flat silhouette in one colour.
    RecolourBitmap(hBitmap, [clrShadow](COLORREF) { return clrShadow; });
}

int BitmapColourCount(const BITMAPINFOHEADER* pHeader)
{
    // A stated count wins over the bit depth: an 8-bit bitmap with biClrUsed 16 gives 16, with 0
    // it gives 256. Depths without a case, such as 24, give 0.
    if (pHeader->biClrUsed != 0)
        return (int)pHeader->biClrUsed;
    switch (pHeader->biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

HBITMAP LoadSysColorBitmap(UINT nBitmapID)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nBitmapID);
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, (LPCSTR)RT_BITMAP);
    HRSRC hRsrc = ::FindResourceA(hInst, lpszName, (LPCSTR)RT_BITMAP);
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hInst, hRsrc) : nullptr;
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    // The size check keeps the header copy below within the resource.
    if (pData == nullptr || ::SizeofResource(hInst, hRsrc) < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    memcpy(&header, pData, sizeof header);
    // A 4-bit bitmap that states only 10 colours is turned down as well.
    if (LOWORD(BitmapColourCount(&header)) != 16)
        return nullptr;
    return AfxLoadSysColorBitmap(hInst, hRsrc);
}
