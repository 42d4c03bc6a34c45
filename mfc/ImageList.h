// CImageList: an image list of the common controls, owned by the object.
#pragma once

#include "mfc/Afx.h"

#include <commctrl.h>

class CImageList
{
public:
    CImageList() : m_hImageList(nullptr) {}
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList;

    operator HIMAGELIST() const { return m_hImageList; }

    // Images of cx pixels cut from the bitmap resource nBitmapID (looked up in the resource
    // module, then the program); crMask is the transparent colour. Replaces a list already held.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    int GetImageCount() const { return m_hImageList == nullptr ? 0 : ImageList_GetImageCount(m_hImageList); }
};
