// CLabel: a static text with a font of its own, made from the font it is given (its window's)
// with some attributes set or cleared and another height. The font is made when the window is
// subclassed or created; without flags and height the label keeps its window's font.
#pragma once

#include "mfc/Font.h"
#include "mfc/Static.h"

class CLabel : public CStatic
{
    DECLARE_DYNAMIC(CLabel)
public:
    // Attribute flags, set or cleared.
    enum { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4, FONT_STRIKEOUT = 8 };

    // nHeight: the LOGFONT height to use; 0 keeps the base font's height.
    explicit CLabel(UINT nSetFlags = 0, UINT nClearFlags = 0, int nHeight = 0);

    // Take effect when the window is next subclassed or created.
    void SetFontFlags(UINT nSetFlags, UINT nClearFlags);
    void SetFontHeight(int nHeight) { m_nHeight = nHeight; }
    // The label's own font; NULL until it has one.
    CFont* GetLabelFont() { return m_font.m_hObject != nullptr ? &m_font : nullptr; }

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    // Gives the window the label's font, made anew from the flags when any is set.
    void ApplyFont();
    static void ApplyFlags(LOGFONTA& lf, UINT nFlags, BOOL bSet);

    CFont m_font;
    UINT m_nSetFlags;
    UINT m_nClearFlags;
    int m_nHeight;
};
