// CPage_MediaType: the wizard's step that chooses where a backup goes (page 156): a folder or FTP
// server, a removable drive, or a CD/DVD. The kind is a radio group; a host nested in the page
// shows the page of the chosen kind (165, 166, 168). The kind goes to the current job at once;
// leaving the page lets the shown kind's page check and store its own fields, which may keep the
// wizard here. User-interface thread.
#pragma once

#include "classlib/GPropertiesPages.h"
#include "controls/CaptionPanel.h"
#include "controls/ColorLabel.h"
#include "ui/wizard/HeaderBand.h"

class CPage_MediaType : public CGPageDlg
{
public:
    CPage_MediaType();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    // Shows the page of the chosen kind and stores the kind in the job.
    void ShowMediaPage();
    // The help pane of a kind: "MTYPE_FILE", "MTYPE_REMOVABLE" or "MTYPE_CDRW".
    static const char* HelpPaneOf(int nKind);

    enum { kindFolder = 0, kindRemovable = 1, kindDisc = 2 };
    int m_nKind;   // radio group 1055, 1059, 1009

    CGPropertiesPages& GetMediaPages() { return m_pages; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnKindClicked();
    afx_msg void OnHelpTopic();
    afx_msg void OnHelpTip();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The nested page of a kind, NULL before the pages are made.
    CGPageDlg* GetKindPage(int nKind) const;
    // The nested host with the three pages; nothing without it (the run log says why).
    void CreateMediaPages();
    CRect ControlRect(UINT nID);

    CColorLabel m_label;
    CGPropertiesPages m_pages;
    CCaptionPanel m_caption;
    CHeaderBand m_header;   // bitmap 171
    CGPageDlg* m_pKindPages[3];
    BOOL m_bInitialised;
};
