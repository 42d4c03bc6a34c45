/*
 * Keeps a plain pointer to the installed page set; before Install, or after Install with a null
 * pointer, Get falls back to a built-in placeholder that inserts one empty page.
 */
#include "extractor/RestorePageSet.h"

#include "classlib/GPropertiesPages.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_Empty.h"

namespace {

CRestorePageSet g_placeholder;
CRestorePageSet* g_pInstalled = nullptr;

}  // namespace

BOOL CRestorePageSet::InsertPages(CGPropertiesPages& pages)
{
    return pages.InsertPage(IDD_PAGE_EMPTY, new CPage_Empty, GPAGE_SHOWBAR) >= 0;
}

CRestorePageSet& CRestorePageSet::Get()
{
    return g_pInstalled != nullptr ? *g_pInstalled : g_placeholder;
}

void CRestorePageSet::Install(CRestorePageSet* pSet)
{
    g_pInstalled = pSet;
}
