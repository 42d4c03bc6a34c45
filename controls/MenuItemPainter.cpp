/*
 * Paints a single menu item. The constructor turns the state bits of the draw request into flags,
 * and Draw picks the look, sets up the memory DC and the menu font and hands over to the XP or the
 * classic branch. Unless the item is a separator, both branches paint from back to front:
 * background, selection, icon or check mark, then text, so the order of the calls matters. Draw
 * may clear the selected flag, and does so before any drawing starts.
 */
#include "controls/MenuItemPainter.h"

#include "classlib/MemDC.h"
#include "controls/MenuDrawing.h"
#include "controls/MenuLook.h"
#include "controls/TQMenu.h"
#include "mfc/Brush.h"

#include <algorithm>

namespace {

// The selection frame of the XP look.
const COLORREF kSelectionFrame = RGB(0x3B, 0x5E, 0x7C);
const int kCheckBox = 16;
// Space between the icon column and the text in the XP look, and after the icon box in the
// classic look.
const int kXPTextGap = 8;
const int kClassicTextGap = 2;

void FrameSolidRect(CDC* pDC, const CRect& rc, COLORREF clr)
{
    CBrush brush(clr);
    pDC->FrameRect(rc, &brush);
}

// Where something of size n is centred in an extent, rounded as the menu always has.
int CentreOffset(int nExtent, int nSize)
{
    // The added 1 rounds an odd gap up: extent 23 and size 16 give 8 * 0.5 = 4, while extent 22
    // gives 3.5, cut to 3. Something larger than the extent starts at 0 rather than outside it.
    return std::max(0, (int)((nExtent - nSize + 1) * 0.5));
}

}  // namespace

// Keeps references to the menu, the request and the record, so all three must outlive the painter.
CMenuItemPainter::CMenuItemPainter(const TQMenu& menu, const DRAWITEMSTRUCT& item, const CMenuItemRecord& record)
    : m_menu(menu),
      m_item(item),
      m_record(record),
      m_rc(item.rcItem),
      m_sizeIcon(menu.GetIconSize()),
      m_strText(record.m_strText.GetBuffer(), record.m_strText.GetLength()),
      m_bSelected((item.itemState & ODS_SELECTED) != 0),
      m_bDisabled((item.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0),
      m_bChecked((item.itemState & ODS_CHECKED) != 0)
{
}

void CMenuItemPainter::Draw()
{
    CDC* pTarget = CDC::FromHandle(m_item.hDC);
    BOOL bXPLook = CMenuLook::UseXPLook(m_item.hDC);
    // Cleared once here, so that the XP branch paints a disabled item that has the selection on
    // its plain background.
    if (m_bDisabled && !CMenuLook::SelectsDisabledItems(bXPLook))
        m_bSelected = FALSE;
    CMemDC dc(pTarget, m_rc);
    HFONT hFont = TQMenu::CreateMenuFont();
    HGDIOBJ hOldFont = hFont != nullptr ? dc.SelectObject((HGDIOBJ)hFont) : nullptr;
    if (bXPLook)
        DrawXP(&dc);
    else
        DrawClassic(&dc);
    // The font is made anew for each Draw and must leave the DC before it is deleted.
    if (hOldFont != nullptr)
        dc.SelectObject(hOldFont);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

// For a menu's draw request hwndItem holds the menu handle, hence the cast. A checked bitmap of
// the item's own also counts as radio; a failed query gives the check mark.
BOOL CMenuItemPainter::IsRadio() const
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS | MIIM_FTYPE;
    if (!::GetMenuItemInfoA((HMENU)m_item.hwndItem, m_item.itemID, FALSE, &info))
        return FALSE;
    return info.hbmpChecked != nullptr || (info.fType & MFT_RADIOCHECK) != 0;
}

void CMenuItemPainter::DrawItemText(CDC* pDC, const CRect& rc, COLORREF clr) const
{
    // Without a tab, find gives npos and substr takes the whole text. Open, tab, Ctrl+O puts Open
    // at the left and Ctrl+O at the right of the same rectangle.
    size_t nTab = m_strText.find(L'\t');
    std::wstring before = m_strText.substr(0, nTab);
    COLORREF clrOld = pDC->SetTextColor(clr);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcText = rc;
    ::DrawTextW(pDC->m_hDC, before.c_str(), (int)before.size(), &rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (nTab != std::wstring::npos) {
        std::wstring after = m_strText.substr(nTab + 1);
        rcText = rc;
        ::DrawTextW(pDC->m_hDC, after.c_str(), (int)after.size(), &rcText, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
}

void CMenuItemPainter::DrawSeparator(CDC* pDC, int nLeft) const
{
    // Only the top edge of the rectangle is drawn, so its top places the line: in an item 8 high
    // the groove starts 4 below the item's top.
    CRect rcLine(nLeft, m_rc.top + m_rc.Height() / 2, m_rc.right, m_rc.bottom);
    pDC->DrawEdge(rcLine, EDGE_ETCHED, BF_TOP);
}

// x and y are the corner of the check box. The flag shifts only the check mark, from 4 to 5 pixels
// in; the radio dot is at 5 either way.
void CMenuItemPainter::DrawMark(CDC* pDC, int x, int y, BOOL bRadioAt5) const
{
    COLORREF clr = ::GetSysColor(COLOR_MENUTEXT);
    if (IsRadio())
        DrawRadioDot(pDC, x + 5, y + 4, clr);
    else
        DrawCheckMark(pDC, x + (bRadioAt5 ? 5 : 4), y + 4, clr);
}

void CMenuItemPainter::DrawImage(CDC* pDC, int nImage, int x, int y) const
{
    ImageList_Draw(m_record.m_hImages, nImage, pDC->m_hDC, x, y, ILD_TRANSPARENT);
}

void CMenuItemPainter::DrawDisabledImage(CDC* pDC, int x, int y, COLORREF clrBack) const
{
    HBITMAP hBitmap = nullptr;
    if (!m_menu.IconToBitmap(pDC, m_record.m_hImages, m_record.m_nImage, hBitmap))
        return;
    DrawEmbossedImage(pDC, x, y, m_sizeIcon.cx, m_sizeIcon.cy, hBitmap, 0, 0, clrBack);
    ::DeleteObject(hBitmap);
}

void CMenuItemPainter::DrawXP(CDC* pDC)
{
    BOOL bThemedXP = CMenuLook::IsThemedXP();
    int nPadding = CMenuLook::HasIconEffects() ? CMenuLook::kIconPaddingWithEffects : CMenuLook::kIconPadding;
    COLORREF clrBack = ::GetSysColor(COLOR_WINDOW);
    COLORREF clrColumn = ::GetSysColor(COLOR_MENU);
    if (!bThemedXP)
        clrColumn = CMenuLook::Lighten(clrColumn, 0.25);
    CRect rcColumn(m_rc.left, m_rc.top, m_rc.left + m_sizeIcon.cx + nPadding, m_rc.bottom);

    if (m_record.m_nFlags & MF_SEPARATOR) {
        pDC->FillSolidRect(m_rc, clrBack);
        pDC->FillSolidRect(rcColumn, clrColumn);
        FrameSolidRect(pDC, rcColumn, clrColumn);
        DrawSeparator(pDC, rcColumn.right + nPadding);
        return;
    }
    // A selected row covers the icon column too; DrawXPIcon fills its square with the same two
    // fractions, so the column does not stand out.
    if (m_bSelected) {
        pDC->FillSolidRect(m_rc, CMenuLook::Lighten(kSelectionFrame, bThemedXP ? 0.7 : 0.85));
        FrameSolidRect(pDC, m_rc, kSelectionFrame);
    } else {
        pDC->FillSolidRect(m_rc, clrBack);
        pDC->FillSolidRect(rcColumn, clrColumn);
    }

    if (m_record.HasIcon()) {
        DrawXPIcon(pDC, rcColumn, clrColumn);
    } else if (m_bChecked) {
        int x = rcColumn.left + CentreOffset(rcColumn.Width(), kCheckBox);
        int y = m_rc.top + CentreOffset(m_rc.Height(), kCheckBox);
        CRect rcBox(x, y, x + kCheckBox, y + kCheckBox);
        pDC->FillSolidRect(rcBox, CMenuLook::Lighten(kSelectionFrame, 0.85));
        FrameSolidRect(pDC, rcBox, kSelectionFrame);
        DrawMark(pDC, x, y, TRUE);
    }

    COLORREF clrText = ::GetSysColor(COLOR_MENUTEXT);
    if (m_bDisabled) {
        clrText = ::GetSysColor(COLOR_GRAYTEXT);
        if (!m_bSelected)
            clrText = CMenuLook::Lighten(clrText, 0.4);
    }
    CRect rcText(rcColumn.right + kXPTextGap, m_rc.top, m_rc.right - kXPTextGap, m_rc.bottom);
    DrawItemText(pDC, rcText, clrText);
}

void CMenuItemPainter::DrawXPIcon(CDC* pDC, const CRect& rcColumn, COLORREF clrColumn)
{
    BOOL bThemedXP = CMenuLook::IsThemedXP();
    int x = rcColumn.left + CentreOffset(rcColumn.Width(), m_sizeIcon.cx);
    int y = m_rc.top + CentreOffset(m_rc.Height(), m_sizeIcon.cy);
    CRect rcSquare = rcColumn;
    // One pixel in on each side, so that filling the square leaves the selection frame at the
    // row's edge intact.
    rcSquare.DeflateRect(1, 1);
    int nImages = ImageList_GetImageCount(m_record.m_hImages);
    BOOL bEffects = CMenuLook::HasIconEffects();
    if (m_bDisabled) {
        // No fill is needed: DrawXP has painted the column in clrColumn, as a disabled item is
        // never selected in this look.
        DrawDisabledImage(pDC, x, y, clrColumn);
    } else if (m_bSelected) {
        pDC->FillSolidRect(rcSquare, CMenuLook::Lighten(kSelectionFrame, bThemedXP ? 0.7 : 0.85));
        if (m_bChecked) {
            FrameSolidRect(pDC, rcSquare, kSelectionFrame);
            DrawImage(pDC, m_record.m_nImage, x - 1, y - 1);
        } else if (m_record.m_nImage == 0 && nImages > 2 && bEffects) {
            // Raised: the shadow below and right, the image above and left.
            DrawImage(pDC, 2, x + 1, y + 1);
            DrawImage(pDC, 0, x - 1, y - 1);
        } else {
            DrawImage(pDC, m_record.m_nImage, x, y);
        }
    } else if (m_bChecked) {
        pDC->FillSolidRect(rcSquare, CMenuLook::Lighten(kSelectionFrame, 0.85));
        FrameSolidRect(pDC, rcSquare, kSelectionFrame);
        DrawImage(pDC, m_record.m_nImage, x - 1, y - 1);
    } else {
        pDC->FillSolidRect(rcSquare, clrColumn);
        FrameSolidRect(pDC, rcSquare, clrColumn);
        // Image 1 is the faded variant of image 0 only, and the list may lack it, hence the test
        // of the count.
        BOOL bFaded = m_record.m_nImage == 0 && nImages > 1 && bEffects;
        DrawImage(pDC, bFaded ? 1 : m_record.m_nImage, x, y);
    }
}

void CMenuItemPainter::DrawClassic(CDC* pDC)
{
    int nOSClass = CMenuLook::GetOSClass();
    COLORREF clrBack = ::GetSysColor(CMenuLook::IsThemedXP() ? COLOR_3DFACE : COLOR_MENU);
    if (m_record.m_nFlags & MF_SEPARATOR) {
        pDC->FillSolidRect(m_rc, clrBack);
        DrawSeparator(pDC, m_rc.left);
        return;
    }
    BOOL bHasIcon = m_record.HasIcon();
    // The icon box is the icon plus 2 pixels on each side. A 16 pixel icon in an item 22 high gets
    // a box 20 wide, starting (22 - 16 - 4) / 2 = 1 below the top; a lower item gets offset 0.
    int nBoxWidth = m_sizeIcon.cx + 4;
    int nOffset = std::max(0, (int)((m_rc.Height() - m_sizeIcon.cy - 4) / 2));
    pDC->FillSolidRect(m_rc, clrBack);
    COLORREF clrText = ::GetSysColor(COLOR_MENUTEXT);
    if (m_bSelected) {
        CRect rcSelection = m_rc;
        // The highlight leaves the icon box out: with a 16 pixel icon the box ends at 20, the
        // highlight begins at 21 and the text at 22.
        if (bHasIcon || m_bChecked)
            rcSelection.left += m_sizeIcon.cx + 5;
        pDC->FillSolidRect(rcSelection, ::GetSysColor(COLOR_HIGHLIGHT));
        clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }

    if (bHasIcon) {
        DrawClassicIcon(pDC, nOffset, clrBack);
    } else if (m_bChecked) {
        int x = m_rc.left + 1;
        int y = m_rc.top + nOffset + 2;
        CRect rcBox(x, y, x + m_sizeIcon.cx, y + m_sizeIcon.cy);
        pDC->FillSolidRect(rcBox, m_bSelected ? clrBack : CMenuLook::Lighten(clrBack, 0.6));
        // The class is compared by its number: 0 and 1, the oldest 9x and the NT systems without a
        // class of their own, get no edge.
        if (nOSClass >= CMenuLook::OS_9X)
            pDC->DrawEdge(rcBox, BDR_SUNKENOUTER, BF_RECT);
        DrawMark(pDC, x, y, FALSE);
    }

    CRect rcText(m_rc.left + nBoxWidth + kClassicTextGap, m_rc.top, m_rc.right - kClassicTextGap, m_rc.bottom);
    if (m_bDisabled) {
        // Embossed: a highlight copy one pixel right and down under the grey text.
        CRect rcRaised = rcText;
        rcRaised.OffsetRect(1, 1);
        DrawItemText(pDC, rcRaised, ::GetSysColor(COLOR_3DHILIGHT));
        DrawItemText(pDC, rcText, ::GetSysColor(COLOR_GRAYTEXT));
    } else {
        DrawItemText(pDC, rcText, clrText);
    }
}

void CMenuItemPainter::DrawClassicIcon(CDC* pDC, int nOffset, COLORREF clrBack)
{
    int nOSClass = CMenuLook::GetOSClass();
    CRect rcBox(m_rc.left, m_rc.top + nOffset, m_rc.left + m_sizeIcon.cx + 4, m_rc.top + nOffset + m_sizeIcon.cy + 4);
    int x = rcBox.left + 2;
    int y = rcBox.top + 2;
    COLORREF clrHilight = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF clrShadow = ::GetSysColor(COLOR_3DSHADOW);
    if (m_bDisabled) {
        FrameSolidRect(pDC, rcBox, clrBack);
        DrawDisabledImage(pDC, x, y, clrBack);
        return;
    }
    if (m_bSelected) {
        pDC->FillSolidRect(rcBox, clrBack);
        if (nOSClass >= CMenuLook::OS_9X) {
            // The first colour is for the top and left sides, so shadow first makes the box look
            // pressed in and highlight first makes it look raised.
            if (m_bChecked)
                pDC->Draw3dRect(rcBox, clrShadow, clrHilight);
            else
                pDC->Draw3dRect(rcBox, clrHilight, clrShadow);
        }
    } else if (m_bChecked) {
        pDC->FillSolidRect(rcBox, CMenuLook::Lighten(clrBack, 0.6));
        if (nOSClass >= CMenuLook::OS_9X)
            pDC->Draw3dRect(rcBox, clrShadow, clrHilight);
    } else {
        pDC->FillSolidRect(rcBox, clrBack);
        FrameSolidRect(pDC, rcBox, clrBack);
    }
    DrawImage(pDC, m_record.m_nImage, x, y);
}
