// CGPageDlg: a wizard page, a modeless dialog that a page host (CGPropertiesPages) creates from its
// template and shows one at a time. The host calls OnSetActive each time the page becomes current
// and OnKillActive before it leaves it (FALSE keeps the page current). Enter and Esc never close a
// page. Pages are allocated with new and owned by their host, which deletes them.
#pragma once

#include "classlib/GPageDlgBase.h"

class CGPageDlg : public CGPageDlgBase
{
    DECLARE_DYNAMIC(CGPageDlg)
public:
    explicit CGPageDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual void OnSetActive();
    virtual BOOL OnKillActive();
    // The host makes the page's window from the template it was inserted with; a page that
    // stands in for another (a placeholder) makes its own template instead.
    virtual BOOL CreatePage(UINT nIDTemplate, CWnd* pHost);
    // Once the host has created the page.
    virtual void OnCreatePage();
    virtual void OnDestroyPage();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Ctrl and a letter go on to the window that holds the host, whose shortcuts they are: the
    // page's dialog handling would hand them to its focused control.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};
