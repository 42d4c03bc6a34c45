// CPage_AppPane: what the two pages beside the applications page's programs list share (the
// introduction and a program's details), on the backup road and the restore road alike: a white
// page under a caption panel whose icon button opens the road's help pane. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "controls/CaptionPanel.h"

class CPage_AppPane : public CGPageDlg
{
public:
    // pszHelpPane: the pane of the help-pane library the caption's button shows.
    explicit CPage_AppPane(UINT nIDTemplate, LPCSTR pszHelpPane = "data_app1");

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnHelp();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CCaptionPanel m_caption;
    LPCSTR m_pszHelpPane;
    BOOL m_bInitialised;
};
