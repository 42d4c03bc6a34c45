// CAboutDlg: the running program's name and version, the web site and mail address on white, under
// the About picture; its OK button has the standard look. The main program and the restore program
// both show it.
#pragma once

#include "classlib/HLinkCtrl.h"
#include "mfc/ImageList.h"
#include "ui/dialogs/SmallDialog.h"

class CAboutDlg : public CSmallDialog
{
public:
    explicit CAboutDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CHLinkCtrl m_linkMail;
    CHLinkCtrl m_linkWeb;
    CImageList m_images;
};
