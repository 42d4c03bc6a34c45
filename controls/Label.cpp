/*
 * Gives a static control a font derived from the one it already uses. Subclassing reaches
 * ApplyFont through PreSubclassWindow and creation through OnCreate; the flag setters only store
 * values for that moment.
 */
#include "controls/Label.h"

IMPLEMENT_DYNAMIC(CLabel, CStatic)

BEGIN_MESSAGE_MAP(CLabel, CStatic)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CLabel::CLabel(UINT nSetFlags, UINT nClearFlags, int nHeight)
    : m_nSetFlags(nSetFlags), m_nClearFlags(nClearFlags), m_nHeight(nHeight)
{
}

void CLabel::SetFontFlags(UINT nSetFlags, UINT nClearFlags)
{
    m_nSetFlags = nSetFlags;
    m_nClearFlags = nClearFlags;
}

void CLabel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    ApplyFont();
}

int CLabel::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CStatic::OnCreate(lpCreateStruct) == -1)
        return -1;
    ApplyFont();
    return 0;
}

void CLabel::ApplyFlags(LOGFONTA& lf, UINT nFlags, BOOL bSet)
{
    // Clearing bold sets FW_NORMAL whatever the weight was, so light or semibold fonts change too.
    if (nFlags & FONT_BOLD)
        lf.lfWeight = bSet ? FW_BOLD : FW_NORMAL;
    if (nFlags & FONT_ITALIC)
        lf.lfItalic = (BYTE)bSet;
    if (nFlags & FONT_UNDERLINE)
        lf.lfUnderline = (BYTE)bSet;
    if (nFlags & FONT_STRIKEOUT)
        lf.lfStrikeOut = (BYTE)bSet;
}

void CLabel::ApplyFont()
{
    if (m_nSetFlags == 0 && m_nClearFlags == 0 && m_nHeight == 0) {
        if (m_font.m_hObject != nullptr)
            SendMessage(WM_SETFONT, (WPARAM)m_font.m_hObject, TRUE);
        return;
    }
    LOGFONTA lf = {};
    // The label's own font is the base once it exists, so attributes add up: bold first and italic
    // later gives bold italic until bold is in the clear flags.
    HGDIOBJ hBase = m_font.m_hObject != nullptr ? m_font.m_hObject : (HGDIOBJ)SendMessage(WM_GETFONT);
    if (hBase == nullptr || ::GetObjectA(hBase, sizeof lf, &lf) == 0)
        return;
    ApplyFlags(lf, m_nSetFlags, TRUE);
    // Clearing comes second, so a flag given in both sets ends up cleared.
    ApplyFlags(lf, m_nClearFlags, FALSE);
    if (m_nHeight != 0)
        lf.lfHeight = m_nHeight;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    // On failure the window keeps the font it had.
    if (hFont == nullptr)
        return;
    // The window holds the new font before the old one is deleted.
    SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);
    m_font.Attach(hFont);
}
