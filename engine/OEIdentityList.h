// COEIdentityList: the Outlook Express identities of this machine as the selection needs them:
// how many, and each one's GUID and name, in the identities item's order. The identities item
// (which lies above the engine) hands itself to the backup manager; without it there are none.
// Called on the user-interface thread.
#pragma once

#include "mfc/String.h"

class COEIdentityList
{
public:
    virtual ~COEIdentityList() = default;

    virtual int GetIdentityCount() const = 0;
    virtual CString GetIdentityGuid(int nIndex) const = 0;
    virtual CString GetIdentityName(int nIndex) const = 0;
    // Clears the per-identity choice of a restore.
    virtual void ResetSelection() = 0;
    // Reads the identities again (the manager's reset), so that identities added or restored
    // since the last reading are seen, and clears the choice of a restore. The reading's result.
    virtual int Reset() = 0;
    // The list that reads the identities and keeps the choices of a restore (the identity taken,
    // an identity added): this one, unless it stands in front of another.
    virtual COEIdentityList* GetReadingList() { return this; }
};
