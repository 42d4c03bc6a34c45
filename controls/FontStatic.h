// CFontStatic: a label whose font is its window's font in bold.
#pragma once

#include "controls/Label.h"

class CFontStatic : public CLabel
{
public:
    CFontStatic() : CLabel(FONT_BOLD) {}
};
