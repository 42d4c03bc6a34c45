/*
 * Makes a brush from a bitmap's pattern for Attach to take.
 */
#include "mfc/Brush.h"

#include "mfc/Bitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}
