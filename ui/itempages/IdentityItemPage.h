// CIdentityItemPage: what a page of one Outlook Express identity is told by the host that makes it:
// the identity it shows, by its key (its GUID; in a backup, the name of its data file without
// ".zdat"; on the backup road it also keys the identity's record of the selection summary), and
// its name (on the restore road the text of its row in the contents tree, by which the restore run
// finds its data); once inserted and shown, it loads the identity's folders.
#pragma once

#include <windows.h>

class CIdentityItemPage
{
public:
    virtual ~CIdentityItemPage() = default;
    virtual void SetIdentity(LPCSTR pszKey, LPCSTR pszTitle) = 0;
    virtual void LoadIdentityFolders() = 0;
};
