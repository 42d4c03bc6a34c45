/*
 * Answers a dialog's colour requests with one white brush, made once and kept as long as the look
 * object.
 */
#include "ui/dialogs/DialogLook.h"

#include "mfc/DC.h"
#include "mfc/Wnd.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

CDialogLook::CDialogLook()
{
    m_brushWhite.CreateSolidBrush(kWhite);
}

void CDialogLook::Apply(CWnd* pDialog)
{
    m_buttons.AttachAll(pDialog);
}

HBRUSH CDialogLook::CtlColor(CDC* pDC, UINT nCtlColor) const
{
    switch (nCtlColor) {
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC:
    case CTLCOLOR_BTN:
        // Text is drawn on the same white as the brush around it.
        pDC->SetBkColor(kWhite);
        pDC->SetBkMode(OPAQUE);
        return (HBRUSH)m_brushWhite;
    default:
        return nullptr;
    }
}
