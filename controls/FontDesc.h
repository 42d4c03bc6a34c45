// CFontDesc: a font description, the LOGFONT of a font and the font made from it.
#pragma once

#include "mfc/Font.h"

class CFontDesc
{
public:
    // Arial of height 11, normal weight, antialiased, variable pitch, Swiss family.
    CFontDesc();

    // Fills the description (antialiased, variable pitch, Swiss family) and makes its font anew;
    // the font it replaces is deleted. FALSE when the font cannot be made (the old one stays).
    BOOL SetFont(int nHeight, int nWeight, BOOL bItalic, BOOL bUnderline, LPCSTR lpszFaceName);

    CFont* GetFont() { return &m_font; }
    const LOGFONTA& GetLogFont() const { return m_logFont; }

private:
    BOOL CreateFont();

    LOGFONTA m_logFont;
    CFont m_font;
};
