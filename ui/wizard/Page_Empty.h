// CPage_Empty: the placeholder page: white, with the placeholder picture centred near its top. The
// data selection page shows it for the group entry of its tree, and a page of the wizard that is
// not built yet stands under its own template id as one (it is always made from its own template).
#pragma once

#include "classlib/GPageDlg.h"

class CPage_Empty : public CGPageDlg
{
public:
    CPage_Empty();

    BOOL CreatePage(UINT nIDTemplate, CWnd* pHost) override;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
