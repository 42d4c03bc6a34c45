/*
 * Ties each page template to its bar flag and to a function that makes its page object, and fills
 * the wizard's container from that table. CreateWizardPages creates the container, sets its texts
 * and colours, then makes and inserts the pages in table order. ShowFirstWizardPage comes after
 * it, since it selects a page that must already be inserted.
 */
#include "ui/wizard/WizardPageTable.h"

#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_BackupApps.h"
#include "ui/wizard/Page_BackupFolders.h"
#include "ui/wizard/Page_BackupProgress.h"
#include "ui/wizard/Page_BackupSettings.h"
#include "ui/wizard/Page_EasySettings.h"
#include "ui/wizard/Page_Empty.h"
#include "ui/wizard/Page_Home.h"
#include "ui/wizard/Page_MediaType.h"
#include "ui/wizard/Page_Programs.h"
#include "ui/wizard/Page_ProjectSettings.h"
#include "ui/wizard/Page_RestoreApps.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreInfo.h"
#include "ui/wizard/Page_RestoreItems.h"
#include "ui/wizard/Page_RestoreProgress.h"
#include "ui/wizard/WizardPages.h"

namespace {

// Each instance is a plain function of the same type, which lets one table column make pages of
// different classes. T needs a default constructor.
template <class T>
CGPageDlg* MakePageOf()
{
    return new T;
}

const int kSummaryHeight = 50;

}  // namespace

// The row order is the insertion order. The home page stands first because ShowFirstWizardPage
// asks for page 0.
const WizardPageEntry kWizardPages[] = {
    {IDD_PAGE_HOME, GPAGE_HIDEBAR, &MakePageOf<CPage_Home>},
    {IDD_PAGE_PROJECT_SETTINGS, GPAGE_SHOWBAR, &MakePageOf<CPage_ProjectSettings>},
    {IDD_PAGE_MEDIA_TYPE, GPAGE_SHOWBAR, &MakePageOf<CPage_MediaType>},
    {IDD_PAGE_PROGRAMS, GPAGE_SHOWBAR, &MakePageOf<CPage_Programs>},
    {IDD_PAGE_BACKUP_SETTINGS, GPAGE_SHOWBAR, &MakePageOf<CPage_BackupSettings>},
    {IDD_PAGE_BACKUP_PROGRESS, GPAGE_HIDEBAR, &MakePageOf<CPage_BackupProgress>},
    {IDD_PAGE_BACKUP_FOLDERS, GPAGE_SHOWBAR, &MakePageOf<CPage_BackupFolders>},
    {IDD_PAGE_RESTORE_INFO, GPAGE_SHOWBAR, &MakePageOf<CPage_RestoreInfo>},
    {IDD_PAGE_RESTORE_ITEMS, GPAGE_SHOWBAR, &MakePageOf<CPage_RestoreItems>},
    {IDD_PAGE_RESTORE_FOLDERS, GPAGE_SHOWBAR, &MakePageOf<CPage_RestoreFolders>},
    {IDD_PAGE_RESTORE_PROGRESS, GPAGE_HIDEBAR, &MakePageOf<CPage_RestoreProgress>},
    {IDD_PAGE_BACKUP_APPS, GPAGE_SHOWBAR, &MakePageOf<CPage_BackupApps>},
    {IDD_PAGE_RESTORE_APPS, GPAGE_SHOWBAR, &MakePageOf<CPage_RestoreApps>},
    {IDD_PAGE_EASY_SETTINGS, GPAGE_SHOWBAR, &MakePageOf<CPage_EasySettings>},
};

const int kWizardPageCount = (int)(sizeof(kWizardPages) / sizeof(kWizardPages[0]));

// A row with a null pfnMake gets an empty page, so its template still has a page in the container.
// Every call makes a new object.
CGPageDlg* MakeWizardPage(const WizardPageEntry& entry)
{
    return entry.pfnMake != nullptr ? entry.pfnMake() : new CPage_Empty;
}

BOOL CreateWizardPages(CGPropertiesPages& pages, CWnd* pParent, const RECT& rect)
{
    // The bar's buttons take their colours when the container makes them.
    pages.SetBtnColors(kPageButtonFace, kPageButtonHot);
    // On failure no page has been made yet, so there is nothing to undo before returning FALSE.
    if (!pages.Create(pParent, rect, kPagesId, kPagesStyle)) {
        LogPrintf("Failed To Create GProperities");
        return FALSE;
    }
    CString strNext, strBack;
    strNext.LoadString(IDS_WIZARD_NEXT);
    strBack.LoadString(IDS_WIZARD_BACK);
    pages.SetTextNext(strNext);
    pages.SetTextPrevious(strBack);
    pages.SetControlColorBg(kNestedBackground);
    pages.SetControlVisible(FALSE);
    for (int i = 0; i < kWizardPageCount; ++i)
        pages.InsertPage(kWizardPages[i].nTemplate, MakeWizardPage(kWizardPages[i]), kWizardPages[i].nBarFlag);
    return TRUE;
}

void ShowFirstWizardPage(CGPropertiesPages& pages, CWnd* pSummary)
{
    // Without a summary window the extra area is left unset.
    if (pSummary != nullptr) {
        pages.SetExtraWnd(pSummary);
        pages.SetExtraHeight(kSummaryHeight);
        pages.EnableExtraHeight(TRUE);
    }
    pages.SetPage(0);
    // The layout is worked out last, once the extra height and the current page are both settled.
    pages.ReCalcLayout();
}
