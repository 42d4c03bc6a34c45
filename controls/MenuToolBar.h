// CMenuToolBar: a tool bar made only to read a tool bar resource (RT_TOOLBAR, 241: version, image
// width, image height, count, then the buttons' command ids, 0 for a separator, all 16-bit) and
// its bitmap of the same id, for the owner-drawn menu's item images.
#pragma once

#include "mfc/ToolBar.h"

#define RT_TOOLBAR_RESOURCE MAKEINTRESOURCEA(241)

class CMenuToolBar : public CToolBar
{
    DECLARE_DYNAMIC(CMenuToolBar)
public:
    CMenuToolBar() : m_nImageWidth(0), m_nImageHeight(0) {}

    // The buttons and sizes of the resource (of the resource module, else the program) and its
    // bitmap; FALSE when either is missing or damaged.
    BOOL Load(UINT nToolBarID);
    // The bitmap of the id, its button colours made the system's, as the bar's images.
    BOOL LoadBitmapWithSysColors(UINT nBitmapID);

    int GetImageWidth() const { return m_nImageWidth; }
    int GetImageHeight() const { return m_nImageHeight; }

private:
    int m_nImageWidth;
    int m_nImageHeight;
};
