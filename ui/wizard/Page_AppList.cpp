/*
 * Shows a static introduction text that grows with the page in both directions; the second
 * constructor lets a derived page supply its own template and help pane.
 */
#include "ui/wizard/Page_AppList.h"

#include "resources/ResourceIds.h"

CPage_AppList::CPage_AppList() : CPage_AppPane(IDD_PAGE_APP_LIST)
{
}

CPage_AppList::CPage_AppList(UINT nIDTemplate, LPCSTR pszHelpPane) : CPage_AppPane(nIDTemplate, pszHelpPane)
{
}

BOOL CPage_AppList::OnInitDialog()
{
    CPage_AppPane::OnInitDialog();
    m_text.SubclassDlgItem(IDC_APPLIST_TEXT, this);
    AddAnchor(IDC_APPLIST_TEXT, CSize(0, 0), CSize(100, 100));
    return TRUE;
}
