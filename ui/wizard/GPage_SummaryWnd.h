// CGPage_SummaryWnd: the strip below the main dialog's pages that sums up the job being edited:
// its name, where the backup goes, and the size and number of what is selected. A small button
// at its top edge (1017) asks the main window to collapse it to a band or expand it again (the
// main window changes the flag and the height, and holds the My Files size scan meanwhile).
// User-interface thread; Repaint may be called from any thread.
#pragma once

#include "classlib/ImageButton.h"
#include "controls/FontDesc.h"
#include "mfc/ImageList.h"
#include "mfc/Wnd.h"

class CGPage_SummaryWnd : public CWnd
{
public:
    static const UINT kWindowId = 32234;
    static const UINT kButtonId = 1017;
    static const int kExpandedHeight = 50;
    static const int kCollapsedHeight = 15;

    CGPage_SummaryWnd();
    ~CGPage_SummaryWnd() override;

    // The window (control id 32234) with its collapse button; FALSE when the window cannot be
    // made (a button that cannot be made leaves the strip without one).
    BOOL Create(CWnd* pParent, const RECT& rect, DWORD dwStyle);
    // Redraws the whole strip without erasing; nothing before it exists.
    void Repaint();
    // The button's images for the state (expanded: bitmap 344, collapsed: 351).
    void ShowButtonState(BOOL bCollapsed);
    UINT GetButtonBitmap() const { return m_nButtonBitmap; }
    // The body's three lines as drawn into dc for a strip nWidth wide: the left column (job,
    // destination kind, where the backup goes) and the right one (title, size, items).
    void GetLines(CDC& dc, int nWidth, CString strLeft[3], CString strRight[3]) const;

    WORD m_wCollapsed;   // 1 collapsed; written by the main window

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnCollapseButton();
    DECLARE_MESSAGE_MAP()

private:
    void PaintBody(CDC& dc, const CRect& client);
    CString DestinationLine(CDC& dc, int nWidth) const;

    CFontDesc m_titleFont;
    CFontDesc m_bodyFont;
    CImageButton m_button;
    CImageList m_buttonImages;
    UINT m_nButtonBitmap;
};
