/*
 * Binds the bold label to its dialog control once the window exists, and answers Cancel by posting
 * a message to the parent before destroying its own window.
 */
#include "controls/ProgressNoteDlg.h"

#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CProgressNoteDlg, CDialog)

CProgressNoteDlg::CProgressNoteDlg() : CDialog(IDD_PROGRESS_NOTE), m_text(CLabel::FONT_BOLD)
{
}

BOOL CProgressNoteDlg::Create(CWnd* pParentWnd)
{
    return CDialog::Create(IDD_PROGRESS_NOTE, pParentWnd);
}

BOOL CProgressNoteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_text.SubclassDlgItem(IDC_PROGRESS_NOTE_TEXT, this);
    return TRUE;
}

void CProgressNoteDlg::OnCancel()
{
    ::PostMessageA(::GetParent(m_hWnd), WM_PROGRESS_NOTE_CANCEL, 0, 0);
    // A modeless note ends by going away.
    DestroyWindow();
}
