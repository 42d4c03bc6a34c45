/*
 * Drives a toolbar common control through window messages. Create must come first, since the other
 * operations send messages to its window. SetSizes belongs before AddReplaceBitmap, which divides
 * the strip's width by the stored image width to count the images. SetButtons hands out image
 * indices in order, so the order of the ids must match that of the strip.
 */
#include "mfc/ToolBar.h"

#include "mfc/CommonControls.h"
#include "mfc/Rect.h"

#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

namespace {

const int kDefaultImageWidth = 16;
const int kDefaultImageHeight = 15;

}  // namespace

CToolBar::CToolBar() : m_hbmImageWell(nullptr), m_sizeImage{kDefaultImageWidth, kDefaultImageHeight}
{
}

CToolBar::~CToolBar()
{
    // The bar shows the strip until its window is gone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    if (m_hbmImageWell != nullptr)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    AfxInitCommonControls();
    // The bar styles of the low word are not window styles.
    DWORD dwWindowStyle = (dwStyle & 0xFFFF0000) | CCS_TOP | CCS_NODIVIDER;
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, dwWindowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Tells the control which layout of TBBUTTON is in use; it must be sent before any button is
    // added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (lpIDArray == nullptr || nIDCount < 0)
        return FALSE;
    // Deleting shifts the remaining buttons down, so index 0 is removed until none is left.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons((size_t)nIDCount);
    int iImage = 0;
    for (int i = 0; i < nIDCount; i++) {
        TBBUTTON& button = buttons[(size_t)i];
        button.idCommand = (int)lpIDArray[i];
        if (lpIDArray[i] == 0) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            // Ids 10, 0, 11 become image 0, a separator and image 1.
            button.iBitmap = iImage++;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_BUTTON;
        }
    }
    // An empty array just clears the bar and counts as success.
    return nIDCount == 0 || (BOOL)SendMessage(TB_ADDBUTTONSA, (WPARAM)nIDCount, (LPARAM)buttons.data());
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeImage = sizeImage;
    // The control accepts an image size only before its first bitmap is added.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    // Zeroed so that the outputs are defined even if the control fills nothing in.
    TBBUTTON button = {};
    SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&button);
    nID = (UINT)button.idCommand;
    nStyle = button.fsStyle;
    iImage = button.iBitmap;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return (int)SendMessage(TB_COMMANDTOINDEX, nIDFind);
}

BOOL CToolBar::AddReplaceBitmap(HBITMAP hbmImageWell)
{
    if (hbmImageWell == nullptr)
        return FALSE;
    BITMAP bm = {};
    ::GetObjectA(hbmImageWell, sizeof bm, &bm);
    BOOL bDone;
    if (m_hbmImageWell == nullptr) {
        // With a null instance, the control takes the second member as a bitmap handle, not a
        // resource id.
        TBADDBITMAP add = {nullptr, (UINT_PTR)hbmImageWell};
        // A strip 64 pixels wide holds four images of 16; the test avoids dividing by zero.
        int nImages = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
        bDone = SendMessage(TB_ADDBITMAP, (WPARAM)nImages, (LPARAM)&add) != -1;
    } else {
        TBREPLACEBITMAP replace = {nullptr, (UINT_PTR)m_hbmImageWell, nullptr, (UINT_PTR)hbmImageWell, 0};
        replace.nButtons = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
        bDone = (BOOL)SendMessage(TB_REPLACEBITMAP, 0, (LPARAM)&replace);
    }
    if (!bDone)
        return FALSE;
    // The old strip goes only once the control has accepted the new one. On the failure paths
    // above, the bar keeps its old strip and the caller still owns hbmImageWell.
    if (m_hbmImageWell != nullptr)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
    return TRUE;
}
