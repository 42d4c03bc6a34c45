/*
 * Holds the colours, pictures and blink state of a label and turns them into the answer to a
 * WM_CTLCOLOR request. The setters store a value and invalidate the window; the timer flips a
 * phase and does the same, and the repaint that follows calls for LabelCtlColor, which picks the
 * values of the current phase. The deriving window class has to forward its create, timer and
 * colour messages to the protected methods.
 */
#include "controls/LabelColors.h"

#include "mfc/Wnd.h"

namespace {

const UINT_PTR kBlinkTimerId = 1;
const UINT kDefaultBlinkPeriod = 1000;

BOOL IsDefault(COLORREF clr)
{
    // Only the top byte is tested, so CLR_INVALID (0xFFFFFFFF) counts as default too.
    return (clr >> 24) == 0xFF;
}

}  // namespace

CLabelColors::CLabelColors()
    : m_nBlinkTimer(0),
      m_nBlinkPhase(0),
      m_nBlinkPeriod(kDefaultBlinkPeriod),
      m_bTextBlink(FALSE),
      m_bBkBlink(FALSE),
      m_bNearestColor(FALSE),
      m_bOpaque(FALSE),
      m_clrText(LABEL_DEFAULT_COLOR),
      m_clrBlinkText{LABEL_DEFAULT_COLOR, LABEL_DEFAULT_COLOR},
      m_clrBack(LABEL_DEFAULT_COLOR),
      m_clrBlinkBack{LABEL_DEFAULT_COLOR, LABEL_DEFAULT_COLOR}
{
}

CLabelColors::~CLabelColors() = default;

COLORREF CLabelColors::DecodeColor(COLORREF clrLabel)
{
    if (IsDefault(clrLabel))
        return CLR_INVALID;
    // For example, 0x8000000F asks for system colour 15, COLOR_BTNFACE, read anew at each call so
    // that it follows a change of the system colours.
    if ((clrLabel >> 24) == 0x80)
        return ::GetSysColor((int)(clrLabel & 0xFFFFFF));
    return clrLabel & 0xFFFFFF;
}

void CLabelColors::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    Redraw();
}

void CLabelColors::SetBkColor(COLORREF clr)
{
    m_clrBack = clr;
    Redraw();
}

void CLabelColors::SetBlinkTextColors(COLORREF clrPhase0, COLORREF clrPhase1)
{
    m_clrBlinkText[0] = clrPhase0;
    m_clrBlinkText[1] = clrPhase1;
    Redraw();
}

void CLabelColors::SetBlinkBkColors(COLORREF clrPhase0, COLORREF clrPhase1)
{
    m_clrBlinkBack[0] = clrPhase0;
    m_clrBlinkBack[1] = clrPhase1;
    Redraw();
}

BOOL CLabelColors::LoadBitmap(CBitmap& bitmap, UINT nBitmapID)
{
    if (nBitmapID == 0) {
        bitmap.DeleteObject();
        return TRUE;
    }
    return bitmap.LoadBitmap(nBitmapID);
}

BOOL CLabelColors::SetBkBitmap(UINT nBitmapID)
{
    BOOL bLoaded = LoadBitmap(m_bmpBack, nBitmapID);
    Redraw();
    return bLoaded;
}

BOOL CLabelColors::SetBlinkBitmaps(UINT nPhase0ID, UINT nPhase1ID)
{
    BOOL bLoaded = LoadBitmap(m_bmpBlink[0], nPhase0ID);
    // The load stands before the && so that the second picture is loaded even when the first
    // failed.
    bLoaded = LoadBitmap(m_bmpBlink[1], nPhase1ID) && bLoaded;
    Redraw();
    return bLoaded;
}

void CLabelColors::Redraw()
{
    CWnd* pWnd = GetLabelWindow();
    // The setters may be called before the window exists; the stored values then show at its first
    // paint.
    if (pWnd->GetSafeHwnd() != nullptr)
        pWnd->Invalidate(TRUE);
}

void CLabelColors::StartBlinking()
{
    if (m_nBlinkTimer != 0 || (!m_bTextBlink && !m_bBkBlink))
        return;
    // The period is read only here, so a new one has no effect on a running timer. If SetTimer
    // fails, the 0 stored lets a later call try again.
    m_nBlinkTimer = GetLabelWindow()->SetTimer(kBlinkTimerId, m_nBlinkPeriod);
}

BOOL CLabelColors::OnBlinkTimer(UINT_PTR nIDEvent)
{
    if (m_nBlinkTimer == 0 || nIDEvent != m_nBlinkTimer)
        return FALSE;
    if (m_bTextBlink || m_bBkBlink) {
        m_nBlinkPhase ^= 1;
        GetLabelWindow()->Invalidate(TRUE);
    }
    // The timer counts as handled even when both blink flags have been turned off and nothing was
    // flipped.
    return TRUE;
}

void CLabelColors::StopBlinking()
{
    if (m_nBlinkTimer != 0)
        GetLabelWindow()->KillTimer(m_nBlinkTimer);
    m_nBlinkTimer = 0;
    // The next start then begins with the phase 0 colours.
    m_nBlinkPhase = 0;
}

HBRUSH CLabelColors::LabelCtlColor(CDC* pDC, UINT nCtlColor)
{
    // Text and background blink independently but share one phase. A default phase colour falls
    // back to the system's colour, not to the steady one.
    COLORREF clrText = m_bTextBlink ? m_clrBlinkText[m_nBlinkPhase] : m_clrText;
    COLORREF clrBack = m_bBkBlink ? m_clrBlinkBack[m_nBlinkPhase] : m_clrBack;
    CBitmap& bitmap = m_bBkBlink ? m_bmpBlink[m_nBlinkPhase] : m_bmpBack;
    BOOL bBitmap = bitmap.m_hObject != nullptr;
    if (IsDefault(clrText) && IsDefault(clrBack) && !bBitmap)
        return nullptr;

    COLORREF rgbBack;
    if (!IsDefault(clrBack)) {
        rgbBack = DecodeColor(clrBack);
    } else {
        switch (nCtlColor) {
        case CTLCOLOR_MSGBOX:
        case CTLCOLOR_BTN:
        case CTLCOLOR_DLG:
        case CTLCOLOR_STATIC:
            rgbBack = ::GetSysColor(COLOR_BTNFACE);
            break;
        case CTLCOLOR_EDIT:
        case CTLCOLOR_LISTBOX:
            rgbBack = ::GetSysColor(COLOR_WINDOW);
            break;
        default:
            // Other control types have no default background here, so the request goes to the
            // system before the DC is changed.
            return nullptr;
        }
    }
    COLORREF rgbText = !IsDefault(clrText)            ? DecodeColor(clrText)
                       : nCtlColor == CTLCOLOR_BTN ? ::GetSysColor(COLOR_BTNTEXT)
                                                   : ::GetSysColor(COLOR_WINDOWTEXT);
    if (m_bNearestColor) {
        rgbText = ::GetNearestColor(pDC->m_hDC, rgbText);
        rgbBack = ::GetNearestColor(pDC->m_hDC, rgbBack);
    }
    // A picture keeps the text transparent even with nearest colours, so that the pattern shows
    // behind it; m_bOpaque overrides this.
    pDC->SetBkMode(!m_bOpaque && (!m_bNearestColor || bBitmap) ? TRANSPARENT : OPAQUE);
    pDC->SetTextColor(rgbText);
    pDC->SetBkColor(rgbBack);
    // The brush of the previous paint is no longer in use.
    if (bBitmap)
        m_brush.CreatePatternBrush(&bitmap);
    else
        m_brush.CreateSolidBrush(rgbBack);
    // The brush stays owned by this object, since the system paints with it after the return; the
    // caller must not delete it.
    return (HBRUSH)m_brush.m_hObject;
}
