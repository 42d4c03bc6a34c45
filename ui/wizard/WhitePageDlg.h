// CWhitePageDlg: a wizard page painted white in one go (through a memory DC) and never erased, so
// that it does not flicker inside a page host. The pages nested in another page derive from it.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"

class CWhitePageDlg : public CGPageDlg
{
public:
    explicit CWhitePageDlg(UINT nIDTemplate) : CGPageDlg(nIDTemplate) {}

    BOOL OnInitDialog() override;

protected:
    // Paints the background; derived pages draw over pDC after it.
    virtual void PaintPage(CDC* pDC);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
