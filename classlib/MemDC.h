// CMemDC: draws without flicker. Made over a paint DC, it gives a memory DC covering the target's
// clip box (same coordinates); when it ends, the picture is copied to the target in one go. A
// target that is already a memory DC is drawn on directly.
#pragma once

#include "mfc/Bitmap.h"
#include "mfc/DC.h"

class CMemDC : public CDC
{
public:
    explicit CMemDC(CDC* pDC);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

private:
    CDC* m_pTarget;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap;
    CRect m_rect;
    BOOL m_bDirect;
};
