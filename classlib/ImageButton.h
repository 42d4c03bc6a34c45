// CImageButton: the owner-drawn push button of the user interface: a raised, flat, semi-flat or
// borderless face in chosen colours, an optional image per state (bitmaps, icons or image lists),
// text aligned left, right or centred, a tooltip that shows the text when it does not fit, an
// optional hand cursor and hot tracking. It draws through a memory DC, so it never flickers.
//
// Colours of -1 stand for the system's colours. A transparent button asks its parent for the
// picture behind it with message WM_IMAGEBUTTON_PAINTBKGND (wParam: the CDC* to paint the parent's
// whole client-area background into). Used on the thread of its window only.
#pragma once

#include "mfc/Bitmap.h"
#include "mfc/Button.h"
#include "mfc/DC.h"
#include "mfc/ToolTipCtrl.h"

#include <commctrl.h>

#define WM_IMAGEBUTTON_PAINTBKGND 0x07F1

class CImageButton : public CButton
{
    DECLARE_DYNAMIC(CImageButton)
public:
    enum { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };
    enum { IMAGE_LEFT = 0, IMAGE_RIGHT = 1, IMAGE_TOP = 2, IMAGE_TOP2 = 3 };
    enum { BORDER_RAISED = 0, BORDER_FLAT = 1, BORDER_SEMIFLAT = 2, BORDER_NONE = 3 };
    // Colours the button leaves to the system.
    static const COLORREF kSystemColor = (COLORREF)-1;

    CImageButton();
    ~CImageButton() override;

    // Images. The button owns what it is given (bitmaps it loads, icons, image lists) and frees it.
    BOOL SetImage(UINT nBitmapID, UINT nHotBitmapID = 0);
    // bOwnIcons: the button destroys the icons when they are replaced or it ends.
    BOOL SetImage(HICON hIcon, BOOL bOwnIcons = TRUE, HICON hIconHot = nullptr);
    // One list holding the state images at the indices SetImagelistOrder gives (all 0 at first).
    BOOL SetImageList(HIMAGELIST hImageList);
    // Image nImage of a list per state; hot, disabled and pressed only where not NULL.
    BOOL SetImageList(int nImage, HIMAGELIST hNormal, HIMAGELIST hHot, HIMAGELIST hDisabled, HIMAGELIST hPressed);
    void SetImagelistOrder(int nNormal, int nHot, int nPressed, int nDisabled);

    // Looks.
    void SetFaceColor(COLORREF clr);
    void SetFaceColorHot(COLORREF clr);
    void SetTextColor(COLORREF clr) { m_clrText = clr; Invalidate(); }
    void SetTextColorHot(COLORREF clr) { m_clrTextHot = clr; Invalidate(); }
    // Drawn when the button is disabled; a face of -1 keeps the disabled face set before.
    void SetDisableColors(COLORREF clrText, COLORREF clrFace);
    void SetTextAlign(int nAlign) { m_nTextAlign = nAlign; Invalidate(); }
    void SetImagePosition(int nPosition) { m_nImagePosition = nPosition; Invalidate(); }
    void SetBorderStyle(int nStyle) { m_nBorderStyle = nStyle; Invalidate(); }
    void SetTransparent(BOOL bTransparent) { m_bTransparent = bTransparent; Invalidate(); }
    void SetCheckButton(BOOL bCheckButton) { m_bCheckButton = bCheckButton; }
    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; Invalidate(); }
    void SetDrawFocus(BOOL bDrawFocus) { m_bDrawFocus = bDrawFocus; Invalidate(); }
    void SetHorzMargin(int nMargin) { m_nHorzMargin = nMargin; Invalidate(); }
    void SetVertMargin(int nMargin) { m_nVertMargin = nMargin; Invalidate(); }
    void SetVerticalMargin(int nMargin) { SetVertMargin(nMargin); }
    // The hand cursor (resource IDC_HANDCURSOR, loaded once for all buttons) over the button.
    void SetMouseCursorHand();
    void MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE);

    BOOL IsHot() const { return m_bHot; }
    BOOL IsPressed() const { return m_bPressed; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Enter on the focused button is a click on it, even in a dialog with a default button.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual void ReleaseImages();
    // Sizes the button to its image and text.
    virtual void FitToContent();
    virtual void PaintBackground(CDC* pDC, CRect rect, UINT nState);
    virtual void PaintBorder(CDC* pDC, CRect rect, UINT nState);
    virtual void PaintFocus(CDC* pDC, CRect rect);
    virtual void PaintFace(CDC* pDC, CRect rect, UINT nState);
    virtual void PaintText(CDC* pDC, CRect rect, const CString& strText, UINT nFormat, UINT nState);
    // The disabled copy of the normal bitmap: face-coloured pixels turned white. FALSE when there
    // is no normal bitmap or the copy cannot be made.
    virtual BOOL MakeDisabledImage();

protected:
    void PreSubclassWindow() override;

    // The bitmaps of SetImage; the disabled one is made by MakeDisabledImage.
    CBitmap m_bmpNormal;
    CBitmap m_bmpHot;
    CBitmap m_bmpDisabled;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsDrawnPressed(UINT nState) const;
    BOOL IsDrawnDisabled(UINT nState) const { return (nState & ODS_DISABLED) && m_bDisabledColors; }
    COLORREF FaceColor() const;
    void PaintParentBackground(CDC* pDC);
    void FreeBackgroundCache();
    void PaintImage(CDC* pDC, const CRect& rect, UINT nState);
    void UpdateTooltip(CDC* pDC, const CString& strText, const CRect& rectText);
    void Redraw();
    void ClearStates();

    CToolTipCtrl m_tooltip;
    CString m_strTipChecked;  // the text the tooltip was last decided for
    BOOL m_bTipChecked;

    int m_nTextAlign;
    int m_nImagePosition;
    int m_nBorderStyle;
    BOOL m_bHot;
    BOOL m_bPressed;
    BOOL m_bCaptured;
    BOOL m_bTransparent;
    BOOL m_bDisabledColors;
    BOOL m_bCheckButton;
    BOOL m_bChecked;
    BOOL m_bDrawFocus;
    int m_nPushOffset;

    COLORREF m_clrText;
    COLORREF m_clrTextHot;
    COLORREF m_clrFace;
    COLORREF m_clrFaceHot;
    COLORREF m_clrFocus;
    COLORREF m_clrTextDisabled;
    COLORREF m_clrFaceDisabled;

    int m_nHorzMargin;
    int m_nVertMargin;
    CSize m_sizeImage;

    HICON m_hIcon;
    HICON m_hIconHot;
    BOOL m_bOwnIcons;
    HIMAGELIST m_hImageList;  // one list, indices by state
    int m_anListIndex[4];     // normal, hot, pressed, disabled
    BOOL m_bStateLists;       // a list per state, image m_nStateImage of each
    int m_nStateImage;
    HIMAGELIST m_hListHot;
    HIMAGELIST m_hListDisabled;
    HIMAGELIST m_hListPressed;

    HCURSOR m_hCursor;
    HFONT m_hFont;

    // The parent's picture behind a transparent button.
    CDC m_dcBackground;
    CBitmap m_bmpBackground;
    // A handle, not a wrapper: temporary wrappers are freed when the thread is idle.
    HGDIOBJ m_hOldBackground;
};
