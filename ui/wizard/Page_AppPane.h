// CPage_AppPane: what the two pages beside the applications page's programs list share (the
// introduction and a program's details): a white page under a caption panel whose icon button
// opens the "data_app1" help pane. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "controls/CaptionPanel.h"

class CPage_AppPane : public CGPageDlg
{
public:
    explicit CPage_AppPane(UINT nIDTemplate);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnHelp();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CCaptionPanel m_caption;
    BOOL m_bInitialised;
};
