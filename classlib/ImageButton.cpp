/*
 * Draws a push or check button with picture and text itself and keeps its own hot, pressed and
 * checked flags. The mouse handlers update these flags, repaint and then pass the message on with
 * Default; DrawItem reads them to lay background, border, face and focus over one another.
 * Pictures come from one source at a time, bitmaps, icons or image lists, because the setters call
 * ReleaseImages first. A transparent button copies its background from a cached picture of the
 * parent, which is dropped when the button is resized, moved through MoveWindow or partly
 * repainted.
 */
#include "classlib/ImageButton.h"

#include "classlib/MemDC.h"
#include "mfc/Brush.h"
#include "mfc/ClientDC.h"
#include "mfc/Font.h"
#include "resources/ResourceIds.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CImageButton, CButton)

BEGIN_MESSAGE_MAP(CImageButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

namespace {

// These values index m_anListIndex, so they must stay 0 to 3 and in step with SetImagelistOrder.
enum { kNormal = 0, kHot = 1, kPressed = 2, kDisabled = 3 };

// kSystemColor marks a colour that was not set. It is resolved at the time of use, so a change of
// the system colours is picked up by the next paint.
COLORREF Or(COLORREF clr, int nSysColor)
{
    return clr == CImageButton::kSystemColor ? ::GetSysColor(nSysColor) : clr;
}

// Image 0 stands for the whole list, as the images of one list share a size. An empty list fails
// the query and takes the same way out as a null one.
CSize ImageListSize(HIMAGELIST hList)
{
    IMAGEINFO info = {};
    if (hList == nullptr || !ImageList_GetImageInfo(hList, 0, &info))
        return CSize();
    return CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
}

// Takes the handle by reference and clears it, so a second call on the same member does nothing.
void DestroyList(HIMAGELIST& hList)
{
    if (hList != nullptr)
        ImageList_Destroy(hList);
    hList = nullptr;
}

}  // namespace

CImageButton::CImageButton()
    : m_bTipChecked(FALSE), m_nTextAlign(ALIGN_CENTER), m_nImagePosition(IMAGE_LEFT), m_nBorderStyle(BORDER_RAISED),
      m_bHot(FALSE), m_bPressed(FALSE), m_bCaptured(FALSE), m_bTransparent(FALSE), m_bDisabledColors(FALSE),
      m_bCheckButton(FALSE), m_bChecked(FALSE), m_bDrawFocus(TRUE), m_nPushOffset(2), m_clrText(kSystemColor),
      m_clrTextHot(kSystemColor), m_clrFace(kSystemColor), m_clrFaceHot(kSystemColor), m_clrFocus(kSystemColor),
      m_clrTextDisabled(kSystemColor), m_clrFaceDisabled(kSystemColor), m_nHorzMargin(4), m_nVertMargin(2),
      m_hIcon(nullptr), m_hIconHot(nullptr), m_bOwnIcons(FALSE), m_hImageList(nullptr), m_anListIndex{0, 0, 0, 0},
      m_bStateLists(FALSE), m_nStateImage(0), m_hListHot(nullptr), m_hListDisabled(nullptr), m_hListPressed(nullptr),
      m_hCursor(nullptr), m_hFont(nullptr), m_hOldBackground(nullptr)
{
}

CImageButton::~CImageButton()
{
    ReleaseImages();
    FreeBackgroundCache();
}

void CImageButton::PreSubclassWindow()
{
    // Called before this object takes the button's messages: the font is still the button's own.
    m_hFont = (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
    // The button type is a single value within BS_TYPEMASK, so owner drawing replaces a check box
    // type. That is why the checked state is kept in m_bCheckButton and m_bChecked and not by the
    // system.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

// Icons are destroyed only when m_bOwnIcons was set, but image lists are destroyed
// unconditionally: a list given to this button belongs to it. A list must therefore not be shared
// with another owner, be passed for two states, or be set again while it is held here.
void CImageButton::ReleaseImages()
{
    m_bmpNormal.DeleteObject();
    m_bmpHot.DeleteObject();
    m_bmpDisabled.DeleteObject();
    if (m_bOwnIcons) {
        if (m_hIcon != nullptr)
            ::DestroyIcon(m_hIcon);
        if (m_hIconHot != nullptr)
            ::DestroyIcon(m_hIconHot);
    }
    m_hIcon = m_hIconHot = nullptr;
    m_bOwnIcons = FALSE;
    DestroyList(m_hImageList);
    DestroyList(m_hListHot);
    DestroyList(m_hListDisabled);
    DestroyList(m_hListPressed);
    m_bStateLists = FALSE;
    m_sizeImage = CSize();
}

BOOL CImageButton::SetImage(UINT nBitmapID, UINT nHotBitmapID)
{
    // The old picture goes first, so a failed load leaves the button with text only. A hot bitmap
    // that fails to load is tolerated; PaintImage then uses the normal one.
    ReleaseImages();
    if (!m_bmpNormal.LoadBitmap(nBitmapID))
        return FALSE;
    if (nHotBitmapID != 0)
        m_bmpHot.LoadBitmap(nHotBitmapID);
    BITMAP bm = {};
    m_bmpNormal.GetBitmap(&bm);
    m_sizeImage = CSize(bm.bmWidth, bm.bmHeight);
    MakeDisabledImage();
    Invalidate();
    return TRUE;
}

BOOL CImageButton::SetImage(HICON hIcon, BOOL bOwnIcons, HICON hIconHot)
{
    ReleaseImages();
    m_hIcon = hIcon;
    m_hIconHot = hIconHot;
    m_bOwnIcons = bOwnIcons;
    ICONINFO info = {};
    if (hIcon != nullptr && ::GetIconInfo(hIcon, &info)) {
        BITMAP bm = {};
        ::GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        // An icon without a colour bitmap stores its two masks one above the other in hbmMask, so
        // a 32 by 64 mask means a 32 by 32 icon. GetIconInfo hands over copies of the bitmaps,
        // which are deleted below.
        m_sizeImage = CSize(bm.bmWidth, info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2);
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
    Invalidate();
    return hIcon != nullptr;
}

BOOL CImageButton::SetImageList(HIMAGELIST hImageList)
{
    ReleaseImages();
    m_hImageList = hImageList;
    m_sizeImage = ImageListSize(hImageList);
    Invalidate();
    return hImageList != nullptr;
}

// Here the state selects the list and nImage is the same in whichever list is drawn. The one-list
// overload works the other way round: one list, with an index for each state from m_anListIndex.
BOOL CImageButton::SetImageList(int nImage, HIMAGELIST hNormal, HIMAGELIST hHot, HIMAGELIST hDisabled,
                                HIMAGELIST hPressed)
{
    ReleaseImages();
    m_nStateImage = nImage;
    m_bStateLists = TRUE;
    DestroyList(m_hImageList);
    m_hImageList = hNormal;
    m_sizeImage = ImageListSize(hNormal);
    if (hHot != nullptr)
        m_hListHot = hHot;
    if (hDisabled != nullptr)
        m_hListDisabled = hDisabled;
    if (hPressed != nullptr)
        m_hListPressed = hPressed;
    Invalidate();
    return hNormal != nullptr;
}

void CImageButton::SetImagelistOrder(int nNormal, int nHot, int nPressed, int nDisabled)
{
    m_anListIndex[kNormal] = nNormal;
    m_anListIndex[kHot] = nHot;
    m_anListIndex[kPressed] = nPressed;
    m_anListIndex[kDisabled] = nDisabled;
    Invalidate();
}

void CImageButton::SetFaceColor(COLORREF clr)
{
    m_clrFace = clr;
    // The disabled copy depends on the face colour, because MakeDisabledImage replaces pixels of
    // exactly that colour, so it has to be made again.
    if (m_bmpNormal.m_hObject != nullptr)
        MakeDisabledImage();
    Redraw();
}

void CImageButton::SetFaceColorHot(COLORREF clr)
{
    m_clrFaceHot = clr;
    if (m_bmpNormal.m_hObject != nullptr)
        MakeDisabledImage();
    Redraw();
}

void CImageButton::SetDisableColors(COLORREF clrText, COLORREF clrFace)
{
    m_bDisabledColors = TRUE;
    m_clrTextDisabled = clrText;
    // Passing kSystemColor keeps a disabled face colour set earlier. The flag above matters for
    // pictures too: without it PaintImage does not use the disabled look for bitmaps and icons.
    if (clrFace != kSystemColor)
        m_clrFaceDisabled = clrFace;
    Invalidate();
}

void CImageButton::SetMouseCursorHand()
{
    static HCURSOR s_hHand = nullptr;
    // One cursor serves all buttons. After a failed load the handle stays null, so the next call
    // tries again.
    if (s_hHand == nullptr) {
        LPCSTR lpszName = MAKEINTRESOURCEA(IDC_HANDCURSOR);
        s_hHand = ::LoadCursorA(AfxFindResourceHandle(lpszName, (LPCSTR)RT_GROUP_CURSOR), lpszName);
    }
    m_hCursor = s_hHand;
}

void CImageButton::MoveWindow(const RECT* lpRect, BOOL bRepaint)
{
    // A move that keeps the size sends no WM_SIZE, so OnSize would not drop the cached background,
    // which was cut out at the old position.
    FreeBackgroundCache();
    CButton::MoveWindow(lpRect, bRepaint);
}

// Measures with the same font choice as PaintText, so the text fits when drawn. With a text of 60
// by 13, a picture of 16 by 16 and margins of 4 and 2, a picture at the side gives 80 by 16 and a
// window of 92 by 24; a picture on top gives 60 by 31 and a window of 72 by 39.
void CImageButton::FitToContent()
{
    CString strText;
    GetWindowText(strText);
    CClientDC dc(this);
    HGDIOBJ hOld = dc.SelectObject(m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    CSize text = dc.GetTextExtent(strText);
    dc.SelectObject(hOld);
    BOOL bAbove = m_nImagePosition == IMAGE_TOP || m_nImagePosition == IMAGE_TOP2;
    int cx = bAbove ? std::max<int>(text.cx, m_sizeImage.cx) : text.cx + m_sizeImage.cx + m_nHorzMargin;
    int cy = bAbove ? text.cy + m_sizeImage.cy + m_nVertMargin : std::max<int>(text.cy, m_sizeImage.cy);
    // Room for the margins and the two-pixel frame on each side.
    SetWindowPos(nullptr, 0, 0, cx + 2 * m_nHorzMargin + 4, cy + 2 * m_nVertMargin + 4,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes a copy of the normal bitmap in which face-coloured pixels are white, for the disabled
// drawing in PaintImage. On failure m_bmpDisabled stays empty, and PaintImage takes that as a sign
// to draw the ordinary bitmap.
BOOL CImageButton::MakeDisabledImage()
{
    m_bmpDisabled.DeleteObject();
    if (m_bmpNormal.m_hObject == nullptr)
        return FALSE;
    BITMAP bm = {};
    m_bmpNormal.GetBitmap(&bm);
    CDC dcScreen;
    // A DC from GetDC must be released, not deleted, so it is detached again below before the CDC
    // object goes out of scope.
    dcScreen.Attach(::GetDC(nullptr));
    CDC dcSource;
    CDC dcCopy;
    BOOL bMade = dcSource.CreateCompatibleDC(&dcScreen) && dcCopy.CreateCompatibleDC(&dcScreen) &&
                 m_bmpDisabled.CreateCompatibleBitmap(&dcScreen, bm.bmWidth, bm.bmHeight);
    ::ReleaseDC(nullptr, dcScreen.Detach());
    CBitmap* pOldSource = bMade ? dcSource.SelectObject(&m_bmpNormal) : nullptr;
    CBitmap* pOldCopy = bMade ? dcCopy.SelectObject(&m_bmpDisabled) : nullptr;
    // Either selection may have succeeded alone. What was selected is taken out first, since a
    // bitmap cannot be deleted while a DC holds it.
    if (pOldSource == nullptr || pOldCopy == nullptr) {
        if (pOldSource != nullptr)
            dcSource.SelectObject(pOldSource);
        if (pOldCopy != nullptr)
            dcCopy.SelectObject(pOldCopy);
        m_bmpDisabled.DeleteObject();
        return FALSE;
    }
    dcCopy.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &dcSource, 0, 0, SRCCOPY);
    const COLORREF clrFace = Or(m_clrFace, COLOR_BTNFACE);
    const COLORREF clrWhite = RGB(255, 255, 255);
    for (int y = 0; y < bm.bmHeight; ++y) {
        for (int x = 0; x < bm.bmWidth; ++x) {
            COLORREF clr = dcCopy.GetPixel(x, y);
            if (clr == clrFace && clr != clrWhite)
                dcCopy.SetPixel(x, y, clrWhite);
        }
    }
    // Both bitmaps must leave these DCs, because a bitmap can be selected into only one DC at a
    // time and painting needs them again.
    dcSource.SelectObject(pOldSource);
    dcCopy.SelectObject(pOldCopy);
    return TRUE;
}

BOOL CImageButton::IsDrawnPressed(UINT nState) const
{
    // A press shows only while the pointer is over the button, unless the system itself reports
    // the button as selected. A checked check button looks pressed all the time.
    return (m_bPressed && m_bHot) || (nState & ODS_SELECTED) || (m_bCheckButton && m_bChecked);
}

COLORREF CImageButton::FaceColor() const
{
    if (m_bHot && m_clrFaceHot != kSystemColor)
        return m_clrFaceHot;
    return Or(m_clrFace, COLOR_BTNFACE);
}

// The order of the steps is the order of the layers: the background covers the whole rectangle, so
// it must come first. Only picture and text move when pressed, by half of m_nPushOffset (the
// initial 2 gives one pixel); border and focus frame stay in place.
void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pTarget = CDC::FromHandle(lpDrawItemStruct->hDC);
    CMemDC dc(pTarget);
    CRect rect(lpDrawItemStruct->rcItem);
    UINT nState = lpDrawItemStruct->itemState;
    PaintBackground(&dc, rect, nState);
    PaintBorder(&dc, rect, nState);
    CRect rectFace(rect);
    if (IsDrawnPressed(nState))
        rectFace.OffsetRect(m_nPushOffset / 2, m_nPushOffset / 2);
    PaintFace(&dc, rectFace, nState);
    if ((nState & ODS_FOCUS) && m_bDrawFocus)
        PaintFocus(&dc, rect);
}

void CImageButton::PaintBackground(CDC* pDC, CRect rect, UINT nState)
{
    // A colour set for the disabled face wins even over transparency. After that come the parent's
    // picture, the hot colour, the button's own colour and the system colour.
    BOOL bDisabledFace = IsDrawnDisabled(nState) && m_clrFaceDisabled != kSystemColor;
    if (m_bTransparent && !bDisabledFace) {
        PaintParentBackground(pDC);
        return;
    }
    if (bDisabledFace)
        pDC->FillSolidRect(rect, m_clrFaceDisabled);
    else if (m_bHot && m_clrFaceHot != kSystemColor)
        pDC->FillSolidRect(rect, m_clrFaceHot);
    else if (m_clrFace != kSystemColor)
        pDC->FillSolidRect(rect, m_clrFace);
    else
        ::FillRect(pDC->m_hDC, rect, ::GetSysColorBrush(COLOR_BTNFACE));
}

void CImageButton::PaintBorder(CDC* pDC, CRect rect, UINT nState)
{
    if (m_nBorderStyle == BORDER_NONE)
        return;
    // Pressed is tested before the style, so a flat button gets a thin sunken edge even when it is
    // not hot. Otherwise a flat button has an edge only under the pointer.
    if (IsDrawnPressed(nState)) {
        pDC->DrawEdge(rect, m_nBorderStyle == BORDER_FLAT ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
        return;
    }
    switch (m_nBorderStyle) {
    case BORDER_FLAT:
        if (m_bHot)
            pDC->DrawEdge(rect, BDR_RAISEDINNER, BF_RECT);
        break;
    case BORDER_SEMIFLAT:
        pDC->DrawEdge(rect, m_bHot ? EDGE_RAISED : BDR_RAISEDOUTER, BF_RECT);
        break;
    default:
        pDC->DrawEdge(rect, EDGE_RAISED, BF_RECT);
        break;
    }
}

void CImageButton::PaintFocus(CDC* pDC, CRect rect)
{
    // Stays inside the two-pixel border. The solid frame is drawn first, because DrawFocusRect
    // inverts what lies beneath it and so needs a known colour there.
    rect.DeflateRect(2, 2);
    CBrush brush(m_clrFocus != kSystemColor ? m_clrFocus : Or(m_clrFace, COLOR_BTNFACE));
    pDC->FrameRect(rect, &brush);
    pDC->DrawFocusRect(rect);
}

void CImageButton::PaintFace(CDC* pDC, CRect rect, UINT nState)
{
    // Indexed by m_nTextAlign, so the order must follow the ALIGN_ constants. Values outside 0 to
    // 2 fall back to ALIGN_CENTER.
    static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                   kAlign[m_nTextAlign >= 0 && m_nTextAlign <= 2 ? m_nTextAlign : ALIGN_CENTER];
    CString strText;
    GetWindowText(strText);

    CRect rectText(rect);
    rectText.DeflateRect(m_nHorzMargin, m_nVertMargin);
    CPoint centre = rect.CenterPoint();
    CRect rectImage(CPoint(centre.x - m_sizeImage.cx / 2, centre.y - m_sizeImage.cy / 2), m_sizeImage);
    // Picture and text share the space only when both exist. A picture alone stays centred, and a
    // text alone keeps the full width between the margins.
    if (m_sizeImage.cx > 0 && !strText.IsEmpty()) {
        int nShift = m_sizeImage.cx + m_nHorzMargin / 2;
        switch (m_nImagePosition) {
        case IMAGE_RIGHT:
            rectImage.OffsetRect(nShift, 0);
            rectText.right = rectImage.left;
            break;
        case IMAGE_TOP:
        case IMAGE_TOP2:
            rectImage.OffsetRect(0, -(m_sizeImage.cy / 2 + m_nVertMargin / 2));
            rectText.top = rectImage.bottom;
            break;
        // Example: a face from 0 to 100, a 16 wide picture and a margin of 4. The centred picture
        // at 42 to 58 shifts by 18 to 24 to 40, leaving 40 to 96, or 56 pixels, for the text.
        default: {
            rectImage.OffsetRect(-nShift, 0);
            rectText.left = rectImage.right;
            // A text wider than its half takes room from the left, the picture moving with it.
            HGDIOBJ hOldFont =
                pDC->SelectObject(m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
            int nMissing = pDC->GetTextExtent(strText).cx - rectText.Width();
            pDC->SelectObject(hOldFont);
            // The move is limited so that the picture stops at the left margin. In the example
            // above, a text of 70 lacks 14 and gets them: picture at 10 to 26, text from 26. A
            // text of 90 lacks 34 but gets only 20, and is cut with an ellipsis at 76 pixels.
            int nMove = std::min(nMissing, (int)(rectImage.left - (rect.left + m_nHorzMargin)));
            if (nMove > 0) {
                rectImage.OffsetRect(-nMove, 0);
                rectText.left -= nMove;
            }
            break;
        }
        }
    }
    PaintImage(pDC, rectImage, nState);
    if (!strText.IsEmpty())
        PaintText(pDC, rectText, strText, nFormat, nState);
}

void CImageButton::PaintText(CDC* pDC, CRect rect, const CString& strText, UINT nFormat, UINT nState)
{
    HGDIOBJ hOldFont =
        pDC->SelectObject(m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    pDC->SetBkMode(TRANSPARENT);
    // Must follow the font selection, since the tooltip check measures the text with the font now
    // in this DC.
    UpdateTooltip(pDC, strText, rect);
    if (IsDrawnDisabled(nState) && m_clrTextDisabled == kSystemColor) {
        // Embossed: once in the highlight colour one pixel down and right, then in the shadow colour.
        CRect rectLight(rect);
        rectLight.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
        pDC->DrawText(strText, rectLight, nFormat);
        pDC->SetTextColor(::GetSysColor(COLOR_3DSHADOW));
    } else if (IsDrawnDisabled(nState)) {
        pDC->SetTextColor(m_clrTextDisabled);
    } else if (m_bHot && m_clrTextHot != kSystemColor) {
        pDC->SetTextColor(m_clrTextHot);
    } else {
        pDC->SetTextColor(Or(m_clrText, COLOR_BTNTEXT));
    }
    // For embossed text this is the second pass, laid over the highlight so that only its lower
    // right edge remains visible.
    pDC->DrawText(strText, rect, nFormat);
    pDC->SelectObject(hOldFont);
}

void CImageButton::PaintImage(CDC* pDC, const CRect& rect, UINT nState)
{
    BOOL bDisabled = (nState & ODS_DISABLED) != 0;
    BOOL bPressed = IsDrawnPressed(nState);
    if (m_bmpNormal.m_hObject != nullptr) {
        // Without a disabled copy, or before SetDisableColors was called, a disabled button goes
        // on to the ordinary choice below.
        if (bDisabled && m_bDisabledColors && m_bmpDisabled.m_hObject != nullptr) {
            pDC->DrawState(rect.TopLeft(), m_sizeImage, (HBITMAP)m_bmpDisabled.m_hObject, DSS_DISABLED);
            return;
        }
        // The hot bitmap also serves the pressed state; without one, the normal bitmap serves
        // both.
        HBITMAP hBitmap = (m_bHot || bPressed) && m_bmpHot.m_hObject != nullptr ? (HBITMAP)m_bmpHot.m_hObject
                                                                                   : (HBITMAP)m_bmpNormal.m_hObject;
        pDC->DrawState(rect.TopLeft(), m_sizeImage, hBitmap, DSS_NORMAL);
        return;
    }
    if (m_hIcon != nullptr) {
        HICON hIcon = (m_bHot || bPressed) && m_hIconHot != nullptr ? m_hIconHot : m_hIcon;
        pDC->DrawState(rect.TopLeft(), m_sizeImage, hIcon, bDisabled && m_bDisabledColors ? DSS_DISABLED : DSS_NORMAL);
        return;
    }
    if (m_hImageList == nullptr)
        return;
    // Disabled outranks pressed, and pressed outranks hot. A checked check button counts as
    // pressed here, so it shows the pressed image while at rest.
    int nKind = bDisabled ? kDisabled : bPressed ? kPressed : m_bHot ? kHot : kNormal;
    if (!m_bStateLists) {
        ImageList_Draw(m_hImageList, m_anListIndex[nKind], pDC->m_hDC, rect.left, rect.top, ILD_TRANSPARENT);
        return;
    }
    // Missing lists are replaced step by step: pressed falls back to hot and then to normal, while
    // disabled and hot fall back straight to normal.
    HIMAGELIST hList = m_hImageList;
    if (nKind == kDisabled && m_hListDisabled != nullptr)
        hList = m_hListDisabled;
    else if (nKind == kPressed && m_hListPressed != nullptr)
        hList = m_hListPressed;
    else if ((nKind == kHot || nKind == kPressed) && m_hListHot != nullptr)
        hList = m_hListHot;
    ImageList_Draw(hList, m_nStateImage, pDC->m_hDC, rect.left, rect.top, ILD_TRANSPARENT);
}

// Shows the full text as a tooltip only when it is too wide for its rectangle. It runs with every
// text paint, so the result is kept for the same text; a new size or font clears m_bTipChecked to
// force a new decision.
void CImageButton::UpdateTooltip(CDC* pDC, const CString& strText, const CRect& rectText)
{
    if (m_bTipChecked && strText == m_strTipChecked)
        return;
    m_bTipChecked = TRUE;
    m_strTipChecked = strText;
    BOOL bClipped = pDC->GetTextExtent(strText).cx > rectText.Width();
    if (!bClipped) {
        // Removing the tool brings the count back to 0, so that a text clipped later takes the
        // AddTool path again and not the update.
        if (m_tooltip.m_hWnd != nullptr)
            m_tooltip.DelTool(this);
        return;
    }
    if (m_tooltip.m_hWnd == nullptr && !m_tooltip.Create(this))
        return;
    if (m_tooltip.GetToolCount() == 0)
        m_tooltip.AddTool(this, strText);
    else
        m_tooltip.UpdateTipText(strText, this);
    m_tooltip.Activate(TRUE);
}

// Lets the parent paint its whole client area into a bitmap, cuts out the part behind the button
// and keeps that part for later paints. A null m_dcBackground means that nothing is cached.
void CImageButton::PaintParentBackground(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(rectClient);
    if (m_dcBackground.m_hDC == nullptr) {
        CWnd* pParent = GetParent();
        CRect rectParent;
        pParent->GetClientRect(rectParent);
        CDC dcParent;
        CBitmap bmpParent;
        // When a step fails, the parts already made are freed together. Otherwise a DC without its
        // bitmap would pass for a valid cache at the next paint.
        if (!dcParent.CreateCompatibleDC(pDC) ||
            !bmpParent.CreateCompatibleBitmap(pDC, rectParent.Width(), rectParent.Height()) ||
            !m_dcBackground.CreateCompatibleDC(pDC) ||
            !m_bmpBackground.CreateCompatibleBitmap(pDC, rectClient.Width(), rectClient.Height())) {
            FreeBackgroundCache();
            return;
        }
        CBitmap* pOldParent = dcParent.SelectObject(&bmpParent);
        // The parameter is the address of a local CDC, so the message has to be sent and not
        // posted: the parent must finish with it before this call returns.
        pParent->SendMessage(WM_IMAGEBUTTON_PAINTBKGND, (WPARAM)&dcParent, 0);
        CRect rectHere;
        GetWindowRect(rectHere);
        // The button's place in the parent is the source position of the copy: a button at 30, 40
        // takes its background from 30, 40 of the parent's picture.
        pParent->ScreenToClient(rectHere);
        m_hOldBackground = m_dcBackground.SelectObject(m_bmpBackground.m_hObject);
        m_dcBackground.BitBlt(0, 0, rectClient.Width(), rectClient.Height(), &dcParent, rectHere.left, rectHere.top,
                              SRCCOPY);
        dcParent.SelectObject(pOldParent);
    }
    pDC->BitBlt(0, 0, rectClient.Width(), rectClient.Height(), &m_dcBackground, 0, 0, SRCCOPY);
    // A partial repaint may come from a change behind the button: take the picture anew next time.
    CRect rectClip;
    pDC->GetClipBox(rectClip);
    if (rectClip != rectClient)
        FreeBackgroundCache();
}

// The old bitmap goes back into the DC first, because a bitmap still selected cannot be deleted.
// Also called when nothing is cached, and then m_hOldBackground is null and the selection is
// skipped.
void CImageButton::FreeBackgroundCache()
{
    if (m_hOldBackground != nullptr)
        m_dcBackground.SelectObject(m_hOldBackground);
    m_hOldBackground = nullptr;
    m_dcBackground.DeleteDC();
    m_bmpBackground.DeleteObject();
}

BOOL CImageButton::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip does not see the button's mouse messages by itself; it needs them relayed to
    // time its appearance.
    if (m_tooltip.m_hWnd != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tooltip.RelayEvent(pMsg);
    // Enter on the focused button sends the parent the same notification as a click. Returning
    // TRUE ends the handling, so a dialog does not press its default button as well.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd) {
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)m_hWnd);
        return TRUE;
    }
    return CButton::PreTranslateMessage(pMsg);
}

void CImageButton::Redraw()
{
    // Colours may be set before the window exists; the values are kept and the first paint uses
    // them.
    if (m_hWnd == nullptr)
        return;
    Invalidate();
    UpdateWindow();
}

// Resets the flags without repainting, which is left to the caller. The capture is released only
// when m_bCaptured says that this button took it.
void CImageButton::ClearStates()
{
    m_bHot = m_bPressed = FALSE;
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        ::ReleaseCapture();
    }
}

void CImageButton::OnMouseMove(UINT, CPoint point)
{
    CRect rect;
    GetClientRect(rect);
    // A button hidden with its page (another page of the container at the same place) lets the
    // mouse go, or the next click would press it unseen.
    BOOL bInside = rect.PtInRect(point) && IsWindowVisible();
    // Acts only when the pointer crosses the edge, not with every move. The capture taken on entry
    // makes the moves outside arrive here, and without them the button would stay hot.
    if (bInside && !m_bHot) {
        m_bHot = TRUE;
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        Redraw();
    } else if (!bInside && m_bHot) {
        m_bHot = FALSE;
        if (m_bCaptured) {
            m_bCaptured = FALSE;
            ::ReleaseCapture();
        }
        Redraw();
    }
    Default();
}

void CImageButton::OnLButtonDown(UINT, CPoint)
{
    m_bPressed = TRUE;
    // The focus moves before the capture is taken, because another button of this class may
    // release the capture in its OnKillFocus.
    SetFocus();
    if (!m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
    }
    Redraw();
    Default();
}

void CImageButton::OnLButtonDblClk(UINT, CPoint)
{
    // The second press of a quick pair arrives as a double click and not as WM_LBUTTONDOWN, so the
    // pressed look has to be set here too.
    m_bPressed = TRUE;
    Redraw();
    Default();
}

void CImageButton::OnLButtonUp(UINT, CPoint)
{
    m_bPressed = FALSE;
    // Toggled before Default, which lets the system's button send its click notification, so the
    // parent already finds the new state when it is told of the click.
    if (m_bCheckButton)
        m_bChecked = !m_bChecked;
    Redraw();
    Default();
}

void CImageButton::OnCancelMode()
{
    // Without the capture the button is neither followed nor held by the mouse, so nothing needs
    // resetting.
    if (m_bCaptured) {
        ClearStates();
        Redraw();
    }
    Default();
}

void CImageButton::OnKillFocus(CWnd*)
{
    // Losing the focus also ends a hover or a press, for instance when the click opens another
    // window.
    ClearStates();
    Redraw();
    Default();
}

void CImageButton::OnEnable(BOOL bEnable)
{
    // A disabled window gets no mouse messages, so the pointer leaving would go unnoticed and the
    // button would still be hot when enabled again.
    if (!bEnable)
        ClearStates();
    Default();
}

void CImageButton::OnSize(UINT, int, int)
{
    // The cached picture has the size of the old client area.
    FreeBackgroundCache();
    // The text may fit now, or no longer: the tooltip is decided again.
    m_bTipChecked = FALSE;
    Default();
}

BOOL CImageButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hCursor != nullptr && nHitTest == HTCLIENT) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CImageButton::OnEraseBkgnd(CDC*)
{
    // DrawItem paints every pixel.
    return TRUE;
}

// The font is only remembered, not copied, so whoever sent it must keep it alive while the button
// uses it. The low word of lParam is the sender's wish for an immediate repaint.
LRESULT CImageButton::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = (HFONT)wParam;
    m_bTipChecked = FALSE;
    if (LOWORD(lParam))
        Redraw();
    return 0;
}

LRESULT CImageButton::OnGetFont(WPARAM, LPARAM)
{
    // Answers from the member, as OnSetFont does not pass the font on to the system's button. Null
    // means that no font was set, and drawing then uses DEFAULT_GUI_FONT.
    return (LRESULT)m_hFont;
}
