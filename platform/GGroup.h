// CGGroup: the group box of the pages: a thin frame in the pages' line colour with its caption on
// the page's background, in place of the system's group box (which draws in the system colours).
// A group box control of a dialog template is subclassed (DDX_Control); its inside stays
// untouched, so the controls and the page behind it show through. Used on its page's thread.
#pragma once

#include "mfc/Button.h"

class CGGroup : public CButton
{
public:
    CGGroup();

    void SetFrameColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    // The colour behind the caption: the page's background.
    void SetBackgroundColor(COLORREF clr);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_clrFrame;
    COLORREF m_clrText;
    COLORREF m_clrBackground;
};
