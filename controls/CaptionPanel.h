// CCaptionPanel: the caption panel of the main dialog's pages and dialogs: a frame, and a caption
// bar running in a gradient from the first colour at its left to the second at its right.
#pragma once

#include "controls/CaptionPanelBase.h"
#include "controls/GradientPainter.h"

class CCaptionPanel : public CCaptionPanelBase, public CGradientPainter
{
protected:
    void Paint() override;
};
