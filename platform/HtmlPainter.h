// Drawing the boxes of a laid-out HTML page: on the view's window, on a preview and on paper.
#pragma once

#include "platform/HtmlLayout.h"

// Draws the box nScroll units higher than it lies in the document.
void DrawHtmlBox(HDC hDC, const CHtmlBox& box, const CHtmlLayout& layout, int nScroll);
