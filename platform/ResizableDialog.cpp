/*
 * Re-arranges the anchored controls on each resize and reports the opening window size as the
 * smallest one allowed.
 */
#include "platform/ResizableDialog.h"

#include "mfc/MessageMap.h"
#include "mfc/Rect.h"

IMPLEMENT_DYNAMIC(CResizableDialog, CDialog)

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
}

BOOL CResizableDialog::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    // The whole window, frame and caption included, which is how ptMinTrackSize is measured.
    m_sizeMinTrack = rect.Size();
    return bResult;
}

void CResizableDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A minimised window has no useful client size to arrange for.
    if (nType != SIZE_MINIMIZED)
        ArrangeLayout();
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    // Zero until the dialog is initialised.
    if (m_sizeMinTrack.cx > 0) {
        lpMMI->ptMinTrackSize.x = m_sizeMinTrack.cx;
        lpMMI->ptMinTrackSize.y = m_sizeMinTrack.cy;
    }
}
