// CVaultrexOutlookItem: the restore program's form of the Outlook item. It knows Outlook's keys up
// to Office 10 only, uses the mail profile named "Outlook" alone, sends a store named
// "Outlook.pst" back to Outlook's data folder and every other store to the PST restore folder, and
// repairs the "Outlook" profile's store entry. Called as the Outlook item is (user-interface
// thread; FixStorePath on the restore worker).
#pragma once

#include "items/OutlookItem.h"

class CVaultrexOutlookItem : public COutlookItem
{
public:
    static const char kProfileName[];

    // Points the "Outlook" profile's entry of the restored store at it, once the profile's accounts
    // have been restored (pszProfile not empty) and a store has been (pszRestoredPath not empty).
    void FixStorePath(LPCSTR pszProfile, LPCSTR pszRestoredPath) override;

protected:
    // Only Office 8, 9 and 10 add their Outlook key.
    CString GetVersionKeyPart(int nVersion) const override;
    // The subkeys of the "Outlook" profile; the detection is complete without them too. 0.
    int ListProfiles() override;
    CString GetRestoreFolder(const CAddInfo& record) const override;
};
