// CDialogLook: the look the small dialogs share, held by each dialog: a white background behind the
// dialog, its labels, check boxes and radio buttons, and the standard look on every push button of
// its template (each becomes an owner-drawn image button). Used on the dialog's thread.
#pragma once

#include "mfc/Brush.h"
#include "ui/dialogs/StandardButtons.h"

class CDC;
class CWnd;

class CDialogLook
{
public:
    CDialogLook();
    CDialogLook(const CDialogLook&) = delete;
    CDialogLook& operator=(const CDialogLook&) = delete;

    // From the dialog's OnInitDialog: takes every push button of the dialog.
    void Apply(CWnd* pDialog);
    // From the dialog's WM_CTLCOLOR handler: the white brush, or NULL for controls that paint
    // themselves (edits, lists), which the caller leaves to the default.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) const;

private:
    CBrush m_brushWhite;
    CStandardButtons m_buttons;
};
