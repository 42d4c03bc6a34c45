// CMemDC: draws without flicker. Made over a paint DC, it gives a memory DC covering the target's
// clip box, or the rectangle given (same coordinates); when it ends, the picture of that area is
// copied to the target in one go. A target that is already a memory DC is drawn on directly.
#pragma once

#include "mfc/Bitmap.h"
#include "mfc/DC.h"

class CMemDC : public CDC
{
public:
    explicit CMemDC(CDC* pDC);
    // Only the rectangle is drawn and copied back (an item of a larger window).
    CMemDC(CDC* pDC, const RECT& rect);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

private:
    void Begin();

    CDC* m_pTarget;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap;
    CRect m_rect;
    BOOL m_bDirect;
};
