/*
 * Makes an owner-drawn button on a page and sets its picture and hand cursor only once its window
 * has been created.
 */
#include "ui/wizard/RestoreRoadButtons.h"

#include "foundation/RunLog.h"

BOOL CreateRoadButton(CImageButton& button, CWnd* pPage, UINT nID, const RECT& rect, UINT nBitmapID)
{
    const DWORD kStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    if (!button.Create("", kStyle, rect, pPage, nID)) {
        LogPrintf("Fail to create Libraya fils playlist button");
        return FALSE;
    }
    button.SetImage(nBitmapID);
    button.SetMouseCursorHand();
    return TRUE;
}
