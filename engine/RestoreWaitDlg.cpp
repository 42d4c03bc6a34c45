/*
 * Creates the wait window on demand and destroys it again, with the window handle as the only
 * state, so a repeated show or close does nothing.
 */
#include "engine/RestoreWaitDlg.h"

#include "engine/RunOptions.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

CRestoreWaitDlg::CRestoreWaitDlg() : CDialog(IDD_RESTORE_WAIT)
{
}

CRestoreWaitDlg::~CRestoreWaitDlg()
{
    Close();
}

void CRestoreWaitDlg::ShowWhileWorking()
{
    if (CPromptLayer::GetMode() != CPromptLayer::modeInteractive || GetRunOptions().bUnattended ||
        GetSafeHwnd() != nullptr)
        return;
    if (!Create(IDD_RESTORE_WAIT, nullptr))
        return;
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    ShowWindow(SW_SHOW);
    // Paints the window and its controls before returning, so the text appears even if the thread
    // handles no messages for a while.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CRestoreWaitDlg::Close()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}
