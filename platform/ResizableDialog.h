// CResizableDialog: a dialog the user can resize (its template has a thick frame), whose controls
// keep their places through the anchors of CResizableLayout set in OnInitDialog. It cannot be made
// smaller than the size it opened with.
#pragma once

#include "mfc/Dialog.h"
#include "platform/ResizableLayout.h"

class CResizableDialog : public CDialog, public CResizableLayout
{
    DECLARE_DYNAMIC(CResizableDialog)
public:
    explicit CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The smallest window size: the size the dialog opened with.
    CSize GetMinTrackSize() const { return m_sizeMinTrack; }

protected:
    CWnd* GetResizableWnd() override { return this; }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()

private:
    CSize m_sizeMinTrack;
};
