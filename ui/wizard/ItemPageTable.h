// The pages of the items on the backup road (the data selection page) and on the restore road (the
// restore items page), by the type code of their entry in the host's tree: the page's template and
// class, and the category of the selection summary the entry's tick sets. Two codes lead to pages
// of the main container instead (My Files to the folders page, the programs to the applications
// page, each road its own); the group entry shows the placeholder the nested container starts with.
#pragma once

#include "classlib/GPageDlg.h"
#include "ui/itempages/IdentityItemPage.h"

struct ItemPageEntry
{
    enum Kind {
        kindSingle,     // one page for the item
        kindIdentity,   // one page per Outlook Express identity
        kindGroup,      // the placeholder, index 0 of the nested container
        kindWizard      // a page of the main container
    };
    DWORD nCode;
    Kind nKind;
    UINT nTemplate;          // the nested page's template, or the main container's page
    int nCategory;           // of the selection summary the host sets by the tick; -1 none
    CGPageDlg* (*pfnMake)(); // NULL: the placeholder stands for the page
};

extern const ItemPageEntry kBackupItemPages[];
extern const int kBackupItemPageCount;
// The restore road's twin. Its summary categories are all -1: only the Fonts page, the same class
// on both roads, keeps its category, and does so itself.
extern const ItemPageEntry kRestoreItemPages[];
extern const int kRestoreItemPageCount;

// The entry of the code; NULL for a code that shows nothing.
const ItemPageEntry* FindBackupItemPage(DWORD nCode);
const ItemPageEntry* FindRestoreItemPage(DWORD nCode);
// The page of the entry: a new object of its class, or a placeholder. A page of kindIdentity is
// a CIdentityItemPage: the host tells it its identity before it loads.
CGPageDlg* MakeItemPage(const ItemPageEntry& entry);
