// The backup pages of the items, by the type code of their entry in the items tree: the page's
// template and class, and the category of the selection summary the entry's tick sets. Two codes
// lead to pages of the main container instead (My Files to the folders page, the programs to the
// applications page); the group entry shows the placeholder the nested container starts with. An
// item whose page is not built yet shows a placeholder under the page's template id.
#pragma once

#include "classlib/GPageDlg.h"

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
    int nCategory;           // of the selection summary; -1 none
    CGPageDlg* (*pfnMake)(); // NULL: the placeholder stands for the page
};

extern const ItemPageEntry kBackupItemPages[];
extern const int kBackupItemPageCount;

// The entry of the code; NULL for a code that shows nothing.
const ItemPageEntry* FindBackupItemPage(DWORD nCode);
// The page of the entry: a new object of its class, or a placeholder.
CGPageDlg* MakeItemPage(const ItemPageEntry& entry);

// What an identity's page is told when it is made: the identity it shows (its key, which also
// keys its record of the selection summary) and its title; then it loads the identity's folders.
class CIdentityItemPage
{
public:
    virtual ~CIdentityItemPage() = default;
    virtual void SetIdentity(LPCSTR pszKey, LPCSTR pszTitle) = 0;
    virtual void LoadIdentityFolders() = 0;
};
