/*
 * Loads images from a bitmap resource into an image list the object owns; Create destroys the list
 * already held before loading, so a failed load leaves the object empty.
 */
#include "mfc/ImageList.h"

#include "mfc/CommonControls.h"

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    AfxInitCommonControls();
    DeleteImageList();
    LPCSTR lpszName = MAKEINTRESOURCEA(nBitmapID);
    m_hImageList = ImageList_LoadImageA(AfxFindResourceHandle(lpszName, (LPCSTR)RT_BITMAP), lpszName, cx, nGrow,
                                        crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}
