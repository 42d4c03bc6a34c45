// CMenuItemPainter: draws one item of the owner-drawn menu (TQMenu) for a WM_DRAWITEM, in the XP
// look (flat, a shaded icon column, framed selection) or the classic look, as CMenuLook chooses
// for the DC. It draws through a memory DC the size of the item.
#pragma once

#include "controls/MenuItemRecord.h"
#include "mfc/DC.h"
#include "mfc/Rect.h"

#include <string>

class TQMenu;

class CMenuItemPainter
{
public:
    CMenuItemPainter(const TQMenu& menu, const DRAWITEMSTRUCT& item, const CMenuItemRecord& record);

    void Draw();

private:
    void DrawXP(CDC* pDC);
    void DrawXPIcon(CDC* pDC, const CRect& rcColumn, COLORREF clrColumn);
    void DrawClassic(CDC* pDC);
    void DrawClassicIcon(CDC* pDC, int nOffset, COLORREF clrBack);
    // The text before the first tab left-aligned, the rest right-aligned, in rc.
    void DrawItemText(CDC* pDC, const CRect& rc, COLORREF clr) const;
    void DrawSeparator(CDC* pDC, int nLeft) const;
    void DrawMark(CDC* pDC, int x, int y, BOOL bRadioAt5) const;
    void DrawImage(CDC* pDC, int nImage, int x, int y) const;
    void DrawDisabledImage(CDC* pDC, int x, int y, COLORREF clrBack) const;
    // Whether the checked item shows a radio dot rather than a check mark.
    BOOL IsRadio() const;

    const TQMenu& m_menu;
    const DRAWITEMSTRUCT& m_item;
    const CMenuItemRecord& m_record;
    CRect m_rc;
    SIZE m_sizeIcon;
    std::wstring m_strText;
    BOOL m_bSelected;
    BOOL m_bDisabled;
    BOOL m_bChecked;
};
