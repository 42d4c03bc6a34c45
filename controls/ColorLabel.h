// CColorLabel: a label (CLabel) drawn in colours of its own, on a colour or picture, optionally
// blinking (see CLabelColors). A label whose colours are all default and which has no picture
// paints exactly like a plain static text. Requests for colours of windows inside the label are
// answered as the label's own.
#pragma once

#include "controls/Label.h"
#include "controls/LabelColors.h"

class CColorLabel : public CLabel, public CLabelColors
{
    DECLARE_DYNAMIC(CColorLabel)
public:
    explicit CColorLabel(UINT nSetFlags = 0, UINT nClearFlags = 0, int nHeight = 0);

protected:
    CWnd* GetLabelWindow() override { return this; }
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
