#include "ui/wizard/PageHeader.h"

#include "foundation/BitmapDrawing.h"
#include "foundation/RunLog.h"
#include "ui/wizard/WizardPages.h"

namespace {

// The part of the picture repeated to the right: every column from here on is alike.
const int kSliceLeft = 500;
const int kSliceWidth = 100;

}  // namespace

CPageHeader::~CPageHeader()
{
    Free();
}

BOOL CPageHeader::Load(UINT nBitmapID)
{
    Free();
    m_hBitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0,
                                      LR_CREATEDIBSECTION);
    return m_hBitmap != nullptr;
}

void CPageHeader::Free()
{
    if (m_hBitmap != nullptr && !::DeleteObject(m_hBitmap))
        LogPrintf("Fail to delete GDI Object,Lock Object");
    m_hBitmap = nullptr;
}

void CPageHeader::Paint(CDC* pDC, const CRect& rcClient) const
{
    pDC->FillSolidRect(rcClient, kPageBackground);
    if (m_hBitmap == nullptr)
        return;
    DrawBitmap(m_hBitmap, pDC->m_hDC, 0, 0);
    for (int x = kSliceLeft + kSliceWidth; x < rcClient.right; x += kSliceWidth)
        DrawBitmapPart(m_hBitmap, pDC->m_hDC, x, 0, kSliceLeft, 0, kSliceWidth, kHeight);
}
