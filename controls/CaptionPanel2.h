// CCaptionPanel2: the caption panel of the item and preference pages: the whole panel in a
// gradient, the caption text with a black shadow, and a line along its bottom edge.
#pragma once

#include "controls/CaptionPanelBase.h"
#include "controls/GradientPainter.h"

class CCaptionPanel2 : public CCaptionPanelBase, public CGradientPainter
{
protected:
    void Paint() override;
    void DrawCaptionText() override;
};
