// The header band at the top of a wizard page: a picture whose right end is a slice that repeats
// up to the page's width, so that a wider window shows one band. User-interface thread.
#pragma once

#include "mfc/Bitmap.h"

class CDC;

class CHeaderBand
{
public:
    // Loads the band's bitmap from the UI resource library; FALSE when it is missing.
    BOOL Load(UINT nBitmapID);
    // At the top-left corner of the page, nWidth pixels wide; nothing without a picture.
    void Draw(CDC* pDC, int nWidth);

private:
    CBitmap m_bitmap;
};
