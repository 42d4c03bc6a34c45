// CBlinkStatic: a static text drawn in colours of its own, on a colour or picture, optionally
// blinking, that keeps its window's font: a coloured label (CColorLabel) that never makes a font.
#pragma once

#include "controls/ColorLabel.h"

class CBlinkStatic : public CColorLabel
{
    DECLARE_DYNAMIC(CBlinkStatic)
public:
    CBlinkStatic() = default;

private:
    using CLabel::SetFontFlags;
    using CLabel::SetFontHeight;
};
