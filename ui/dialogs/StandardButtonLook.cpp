/*
 * Sets one button's colours, border and focus drawing.
 */
#include "ui/dialogs/StandardButtonLook.h"

#include "classlib/ImageButton.h"

void ApplyStandardButtonLook(CImageButton& button)
{
    // Colours are in COLORREF order, 0x00BBGGRR: here red is 0x61, green 0x70, blue 0x94.
    button.SetFaceColor(0x947061);
    button.SetFaceColorHot(0xDBF7F7);
    button.SetDisableColors(0x8C8C8C, 0xDCDCDC);
    button.SetBorderStyle(CImageButton::BORDER_FLAT);
    button.SetDrawFocus(TRUE);
    button.SetTextColor(0xFFFFFF);
    button.SetTextColorHot(0x000000);
}
