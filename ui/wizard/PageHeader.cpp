/*
 * Owns one bitmap and paints it as a page header of any width. Load replaces the bitmap, Paint
 * draws it once and then repeats a slice of it to the right, and the destructor releases it
 * through Free, which can be called repeatedly.
 */
#include "ui/wizard/PageHeader.h"

#include "foundation/BitmapDrawing.h"
#include "foundation/RunLog.h"
#include "ui/wizard/WizardPages.h"

namespace {

// The part of the picture repeated to the right: every column from here on is alike.
const int kHeaderSliceStart = 500;
const int kHeaderSliceExtent = 100;

}  // namespace

CPageHeader::~CPageHeader()
{
    Free();
}

BOOL CPageHeader::Load(UINT nBitmapID)
{
    Free();
    // Loaded without LR_SHARED, so the handle belongs to this object and has to be deleted by it.
    m_hBitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0,
                                      LR_CREATEDIBSECTION);
    return m_hBitmap != nullptr;
}

void CPageHeader::Free()
{
    if (m_hBitmap != nullptr && !::DeleteObject(m_hBitmap))
        LogPrintf("Fail to delete GDI Object,Lock Object");
    // Cleared even when the deletion failed, so that a later Free or Paint does not use the old
    // handle.
    m_hBitmap = nullptr;
}

void CPageHeader::Paint(CDC* pDC, const CRect& rcClient) const
{
    // The fill comes first, so a page without a picture still gets its background.
    pDC->FillSolidRect(rcClient, kPageBackground);
    if (m_hBitmap == nullptr)
        return;
    DrawBitmap(m_hBitmap, pDC->m_hDC, 0, 0);
    // The copies start at 500 + 100 = 600, just after the slice itself. A client area 850 wide
    // gets them at 600, 700 and 800, the last one cut off at the window's edge.
    for (int x = kHeaderSliceStart + kHeaderSliceExtent; x < rcClient.right; x += kHeaderSliceExtent)
        DrawBitmapPart(m_hBitmap, pDC->m_hDC, x, 0, kHeaderSliceStart, 0, kHeaderSliceExtent, kHeight);
}
