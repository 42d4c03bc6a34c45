#include "ui/wizard/HeaderBand.h"

#include "foundation/BitmapDrawing.h"
#include "mfc/DC.h"

namespace {

// The part at the band's right end that repeats: every column right of the title is alike.
const int kRepeatedSlice = 100;

}  // namespace

BOOL CHeaderBand::Load(UINT nBitmapID)
{
    m_bitmap.DeleteObject();
    return m_bitmap.LoadBitmap(nBitmapID);
}

void CHeaderBand::Draw(CDC* pDC, int nWidth)
{
    HBITMAP hBand = (HBITMAP)m_bitmap.m_hObject;
    if (hBand == nullptr)
        return;
    BITMAP info = {};
    if (::GetObjectA(hBand, sizeof(info), &info) == 0 || info.bmWidth <= kRepeatedSlice)
        return;
    DrawBitmap(hBand, pDC->m_hDC, 0, 0);
    for (int x = info.bmWidth; x < nWidth; x += kRepeatedSlice)
        DrawBitmapPart(hBand, pDC->m_hDC, x, 0, info.bmWidth - kRepeatedSlice, 0, kRepeatedSlice, info.bmHeight);
}
