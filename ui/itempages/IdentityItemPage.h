// CIdentityItemPage: what a page of one Outlook Express identity is told by the host that makes it:
// the identity it shows (its key, which also keys its record of the selection summary on the
// backup road) and its title; once inserted and shown, it loads the identity's folders.
#pragma once

#include <windows.h>

class CIdentityItemPage
{
public:
    virtual ~CIdentityItemPage() = default;
    virtual void SetIdentity(LPCSTR pszKey, LPCSTR pszTitle) = 0;
    virtual void LoadIdentityFolders() = 0;
};
