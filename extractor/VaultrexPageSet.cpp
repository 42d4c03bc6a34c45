/*
 * Fills one options record, hands it over through SetRestorePageOptions, then builds the wizard
 * from a table. The options go first, so they are already in place when the page objects are
 * constructed. Pages go into the container in table order, and the first failed insert ends the
 * work.
 */
#include "extractor/VaultrexPageSet.h"

#include "classlib/GPropertiesPages.h"
#include "resources/ResourceIds.h"
#include "transfer/ResourceText.h"
#include "ui/wizard/Page_RestoreApps.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"
#include "ui/wizard/RestorePageOptions.h"

void CVaultrexPageSet::SetOptions()
{
    RestorePageOptions options;
    options.bHelp = FALSE;
    options.bResize = FALSE;
    options.nBackTarget = 0;
    options.bBackupInfoButton = TRUE;
    options.bStopOnRequest = FALSE;
    options.bBackAfterFailedStart = TRUE;
    options.bHomeButton = FALSE;
    options.strCountFormat = ResourceText(IDS_VAULTREX_ITEM_COUNT);
    options.bContentsAfterEnd = TRUE;
    options.bMailboxCommands = FALSE;
    options.bDesktopTicksCarried = FALSE;
    // The report's template is one of this program's own resources.
    char szModule[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szModule, sizeof(szModule));
    options.strReportLibrary = szModule;
    SetRestorePageOptions(options);
}

BOOL CVaultrexPageSet::InsertPages(CGPropertiesPages& pages)
{
    SetOptions();
    const struct
    {
        UINT nTemplate;
        // Lambdas without captures convert to this plain function pointer, so a page is created
        // only when the loop reaches its row.
        CGPageDlg* (*pfnMake)();
        UINT nFlags;
    } kPages[] = {
        {IDD_PAGE_RESTORE_ITEMS, [] { return (CGPageDlg*)new CPage_RestoreItems; }, GPAGE_SHOWBAR},
        {IDD_PAGE_RESTORE_FOLDERS, [] { return (CGPageDlg*)new CPage_RestoreFolders; }, GPAGE_SHOWBAR},
        {IDD_PAGE_RESTORE_APPS, [] { return (CGPageDlg*)new CPage_RestoreApps; }, GPAGE_SHOWBAR},
        {IDD_PAGE_RESTORE_PROGRESS, [] { return (CGPageDlg*)new CPage_RestoreProgress; }, GPAGE_HIDEBAR},
    };
    for (const auto& page : kPages) {
        // A negative index means the insert failed; pages inserted earlier are not taken out here,
        // and later rows are not created.
        if (pages.InsertPage(page.nTemplate, page.pfnMake(), page.nFlags) < 0)
            return FALSE;
    }
    return TRUE;
}
