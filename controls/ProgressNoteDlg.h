// CProgressNoteDlg: the small modeless note shown while a background task runs (dialog
// IDD_PROGRESS_NOTE), its text a bold label. Cancel posts WM_PROGRESS_NOTE_CANCEL to the parent
// and closes the note; the object stays its owner's. Used on the thread of its parent.
#pragma once

#include "controls/ColorLabel.h"
#include "mfc/Dialog.h"

const UINT WM_PROGRESS_NOTE_CANCEL = WM_USER + 107;

class CProgressNoteDlg : public CDialog
{
    DECLARE_DYNAMIC(CProgressNoteDlg)
public:
    CProgressNoteDlg();

    // Shows the note over pParentWnd (NULL: the main window). FALSE when it cannot be made.
    BOOL Create(CWnd* pParentWnd);

    CColorLabel m_text;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
};
