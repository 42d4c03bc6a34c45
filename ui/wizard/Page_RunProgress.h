// CPage_RunProgress: what the backup and the restore progress pages share: a white page under a
// header band and a caption panel, the look of their progress bars, and the Home and Exit
// buttons' actions. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "controls/CaptionPanel.h"
#include "ui/wizard/HeaderBand.h"

class CProgressCtrlXEX;

class CPage_RunProgress : public CGPageDlg
{
public:
    // The main window's exit command.
    enum { kExitCommand = 32777 };

    // The exit button's action: the main menu back, then the main window's exit command.
    void ExitProgram();

protected:
    CPage_RunProgress(UINT nIDTemplate, UINT nCaptionID, UINT nCaptionTextID, UINT nHeaderBitmapID);

    // The page's background, its controls' values, the header band and the caption panel. The
    // page sets m_bInitialised when its own controls are made.
    BOOL OnInitDialog() override;
    // A bar of the page: 0 to 100 percent, white text on the page's gradient.
    static void SetUpBar(CProgressCtrlXEX& bar);

    afx_msg void OnHome();
    afx_msg void OnExit();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CCaptionPanel m_caption;
    BOOL m_bInitialised;

private:
    CHeaderBand m_header;
    UINT m_nCaptionID;
    UINT m_nCaptionTextID;
    UINT m_nHeaderBitmapID;
};
