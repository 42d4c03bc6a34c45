/*
 * Pairs a LOGFONT with the font made from it and keeps the two in agreement: SetFont edits the
 * description first, then builds the font, and puts the old description back if that fails.
 */
#include "controls/FontDesc.h"

#include <string.h>

CFontDesc::CFontDesc() : m_logFont()
{
    m_logFont.lfHeight = 11;
    m_logFont.lfWeight = FW_NORMAL;
    m_logFont.lfCharSet = DEFAULT_CHARSET;
    m_logFont.lfOutPrecision = OUT_STROKE_PRECIS;
    m_logFont.lfClipPrecision = CLIP_STROKE_PRECIS;
    m_logFont.lfQuality = ANTIALIASED_QUALITY;
    m_logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strcpy(m_logFont.lfFaceName, "Arial");
    CreateFont();
}

BOOL CFontDesc::SetFont(int nHeight, int nWeight, BOOL bItalic, BOOL bUnderline, LPCSTR lpszFaceName)
{
    LOGFONTA lfOld = m_logFont;
    m_logFont.lfHeight = nHeight;
    m_logFont.lfWeight = nWeight;
    // Comparing before the cast matters: a BOOL of 256 cut to a BYTE would read as not italic.
    m_logFont.lfItalic = (BYTE)(bItalic != FALSE);
    m_logFont.lfUnderline = (BYTE)(bUnderline != FALSE);
    m_logFont.lfQuality = ANTIALIASED_QUALITY;
    m_logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Copies at most 31 characters and the terminator, so a longer name is cut.
    lstrcpynA(m_logFont.lfFaceName, lpszFaceName != nullptr ? lpszFaceName : "", LF_FACESIZE);
    if (CreateFont())
        return TRUE;
    m_logFont = lfOld;
    return FALSE;
}

BOOL CFontDesc::CreateFont()
{
    // Attach deletes the font replaced.
    return m_font.CreateFontIndirect(&m_logFont);
}
