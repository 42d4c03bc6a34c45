/*
 * Runs the base class's modal loop only as a callback given to the prompt layer, with IDCANCEL as
 * the fallback answer.
 */
#include "ui/dialogs/RestoreOptionsDlg.h"

#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

CRestoreOptionsDlg::CRestoreOptionsDlg(CWnd* pParentWnd) : CSmallDialog(IDD_RESTORE_OPTIONS, pParentWnd)
{
}

INT_PTR CRestoreOptionsDlg::DoModal()
{
    return CPromptLayer::Ask("RestoreOptions", "Start the restore?", IDCANCEL,
                             [this] { return (int)CSmallDialog::DoModal(); });
}
