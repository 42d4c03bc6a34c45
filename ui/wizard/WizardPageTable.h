// The top-level pages of the main dialog's page container, in the order of their indexes: each
// page's template, whether the container's Next/Back bar shows with it, and how the page is made.
// A page not built yet stands as a placeholder under its template id, so that every template the
// roads name can be shown (WM_USER+4) and the indexes keep their places. The main dialog and the
// tests' host build their containers from this one table. User-interface thread.
#pragma once

#include "classlib/GPropertiesPages.h"

struct WizardPageEntry
{
    UINT nTemplate;
    UINT nBarFlag;            // GPAGE_SHOWBAR or GPAGE_HIDEBAR
    CGPageDlg* (*pfnMake)();  // NULL: a placeholder
};

extern const WizardPageEntry kWizardPages[];
extern const int kWizardPageCount;

// The page of the entry: a new object of its class, or a placeholder.
CGPageDlg* MakeWizardPage(const WizardPageEntry& entry);

// The main container as the main dialog makes it, over rect of pParent: the captions of Next and
// Back (strings 572 and 573), the button colours, the bar's grey and the bar hidden, and every page
// of the table inserted in order. FALSE, with the run-log line, when the container cannot be made.
BOOL CreateWizardPages(CGPropertiesPages& pages, CWnd* pParent, const RECT& rect);
// Then, once the summary window is made (NULL: none), it goes below the pages, 50 pixels high,
// and page 0 is shown.
void ShowFirstWizardPage(CGPropertiesPages& pages, CWnd* pSummary);
