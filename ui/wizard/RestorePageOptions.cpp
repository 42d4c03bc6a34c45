/*
 * Keeps one set of options for the restore pages and applies it to a page's targets, layout and
 * help button.
 */
#include "ui/wizard/RestorePageOptions.h"

#include "classlib/GPageDlgBase.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/WizardPages.h"

namespace {

RestorePageOptions g_options;

}  // namespace

RestorePageOptions::RestorePageOptions() : nBackTarget(IDD_PAGE_RESTORE_INFO)
{
}

const RestorePageOptions& GetRestorePageOptions()
{
    return g_options;
}

void SetRestorePageOptions(const RestorePageOptions& options)
{
    // The whole set is replaced, so a caller changing one option should start from a default or
    // current copy.
    g_options = options;
}

void SetRestoreSelectionTargets(CWnd* pPage)
{
    SetPageTargets(pPage, IDD_PAGE_RESTORE_PROGRESS, g_options.nBackTarget);
    if (g_options.nBackTarget == 0) {
        // The container enables Back each time it shows a page with its bar.
        if (CGPropertiesPages* pPages = GetPageContainer(pPage))
            pPages->EnableBackButton(FALSE);
    }
}

void ApplyRestorePageOptions(CGPageDlgBase& page, UINT nHelpButton)
{
    page.EnableLayout(g_options.bResize);
    // Zero means the page names no help button; an ID with no control on the page is passed over.
    if (!g_options.bHelp && nHelpButton != 0) {
        if (CWnd* pButton = page.GetDlgItem((int)nHelpButton))
            pButton->ShowWindow(SW_HIDE);
    }
}
