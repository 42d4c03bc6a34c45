/*
 * Creates a small window without a resource parent and takes it down in the destructor.
 */
#include "transfer/SendingMailDlg.h"

#include "resources/ResourceIds.h"

CSendingMailDlg::CSendingMailDlg() = default;

CSendingMailDlg::~CSendingMailDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CSendingMailDlg::Show()
{
    if (!Create(IDD_SENDING_MAIL, nullptr))
        return FALSE;
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    ShowWindow(SW_SHOW);
    // Paints before returning; the thread is about to block and would dispatch no paint message.
    UpdateWindow();
    return TRUE;
}
