/*
 * Gives the base class its template and a name, nothing more.
 */
#include "ui/wizard/Page_RestoreAppList.h"

#include "resources/ResourceIds.h"

CPage_RestoreAppList::CPage_RestoreAppList() : CPage_AppList(IDD_PAGE_RESTORE_APP_LIST, "re_data_app1")
{
}
