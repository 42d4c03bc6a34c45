// COEIdentitiesItem: the Outlook Express identities of the current Windows user: each identity's
// GUID (its key under HKEY_CURRENT_USER\Identities) and display name, for the pages to offer one
// Outlook Express mail item per identity; and on restore a new identity into which a backed-up one
// can go. An identity without a store folder is left out.
//
// User-interface thread.
#pragma once

#include "engine/BackupItem.h"
#include "engine/OEIdentityList.h"
#include "mfc/ByteArray.h"
#include "mfc/StringArray.h"

class COEIdentitiesItem : public CBackupItem, public COEIdentityList
{
public:
    enum { pageCode = 2, summaryCategory = 1 };

    // The base's reset, then the identities read again and the selection cleared; the result of
    // LoadIdentities.
    int Reset() override;
    // Reads the identities whose "Store Root" (under their "5.0" key) names a folder that exists,
    // in the order of their keys. FALSE, and not loaded, when the Identities key is missing.
    BOOL LoadIdentities();
    BOOL IsLoaded() const { return m_bLoaded; }
    // One cleared selection byte per identity.
    void ResetSelection() override;
    // The number of identities while loaded, -1 otherwise; GUID and name i, empty when not loaded
    // or i is out of range.
    int GetIdentityCount() const override;
    CString GetIdentityGuid(int i) const override;
    CString GetIdentityName(int i) const override;

    // A new identity named after string 177, made unique among the names; its index (the count
    // before), with its name and GUID.
    int CreateIdentity(CString& strName, CString& strGuid);
    // A new identity of that name: its keys ("User ID", "Username", and "Store Root" naming a new
    // folder in the local application data) and its place in the lists, which are loaded from
    // then on. Its index, with its GUID.
    int CreateIdentityKeys(LPCSTR pszName, CString& strGuid);

    CStringArray m_guids;
    CStringArray m_names;
    CByteArray m_selection;
    CString m_strMainGuid;   // "Default User ID"

private:
    BOOL m_bLoaded = FALSE;
};
