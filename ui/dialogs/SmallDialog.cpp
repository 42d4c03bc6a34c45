/*
 * Gives derived dialogs the shared look: applied once at start, then asked for a brush each time a
 * control is about to be painted.
 */
#include "ui/dialogs/SmallDialog.h"

#include "mfc/MessageMap.h"

BEGIN_MESSAGE_MAP(CSmallDialog, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSmallDialog::CSmallDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
}

BOOL CSmallDialog::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    m_look.Apply(this);
    return bResult;
}

HBRUSH CSmallDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Controls that choose their own colours (hyperlinks) keep them.
    LRESULT lResult = 0;
    if (ReflectLastMsg(pWnd->GetSafeHwnd(), &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    // A null brush means the look leaves this control alone, so the default colours apply.
    HBRUSH hBrush = m_look.CtlColor(pDC, nCtlColor);
    return hBrush != nullptr ? hBrush : CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
