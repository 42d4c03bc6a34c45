/*
 * Lists the Outlook Express identities of the current user that have an existing store folder, and
 * creates new ones in the registry. The GUIDs, names and selection marks sit in three lists that
 * share one index, so an entry added to one must be added to all. Reset loads the first two and
 * then sizes the third to match. While m_bLoaded is false, the getters give -1 or an empty string.
 */
#include "items/OEIdentitiesItem.h"

#include "classlib/Registry.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Identifiers.h"
#include "foundation/RunLog.h"
#include "items/MailRegistry.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

const char kIdentitiesKey[] = "Identities";
const char kStoreKey[] = "\\Software\\Microsoft\\Outlook Express\\5.0";

}  // namespace

int COEIdentitiesItem::Reset()
{
    CBackupItem::Reset();
    int nResult = LoadIdentities();
    ResetSelection();
    return nResult;
}

BOOL COEIdentitiesItem::LoadIdentities()
{
    m_guids.RemoveAll();
    m_names.RemoveAll();
    m_bLoaded = FALSE;
    m_strMainGuid = ReadRegistryString(HKEY_CURRENT_USER, kIdentitiesKey, "Default User ID");
    LogPrintf("Main GUID : %s", (LPCSTR)m_strMainGuid);
    CRegistry registry(HKEY_CURRENT_USER);
    if (!registry.VerifyKey(HKEY_CURRENT_USER, kIdentitiesKey, KEY_ALL_ACCESS))
        return FALSE;
    registry.EnumKeys(&m_guids);
    registry.Close();
    // Runs backwards because RemoveAt moves later elements down by one; going forwards, removing
    // index 1 would skip the GUID that was at 2.
    for (INT_PTR i = m_guids.GetSize() - 1; i >= 0; --i) {
        CString strKey = CString(kIdentitiesKey) + "\\" + m_guids[i] + kStoreKey;
        CString strRoot = ExpandEnvironmentPath(ReadRegistryString(HKEY_CURRENT_USER, strKey, "Store Root"));
        if (strRoot.IsEmpty() || !PathExists(strRoot))
            m_guids.RemoveAt(i);
    }
    // Names are read only after the filter, and an empty one is added too, so that names and GUIDs
    // keep the same index.
    for (INT_PTR i = 0; i < m_guids.GetSize(); ++i) {
        CString strName = ReadRegistryString(HKEY_CURRENT_USER, CString(kIdentitiesKey) + "\\" + m_guids[i], "Username");
        m_names.Add(strName);
        LogPrintf("Identity GIUD: %s\nNAME : %s", (LPCSTR)m_guids[i], (LPCSTR)strName);
    }
    LogPrintf("Number of Identities : %d", (int)m_guids.GetSize());
    m_bLoaded = TRUE;
    return TRUE;
}

void COEIdentitiesItem::ResetSelection()
{
    m_selection.RemoveAll();
    for (INT_PTR i = 0; i < m_guids.GetSize(); ++i)
        m_selection.Add(0);
}

int COEIdentitiesItem::GetIdentityCount() const
{
    // -1 says that nothing was loaded, while 0 says that the key exists but no identity with a
    // store folder was found.
    return m_bLoaded ? (int)m_names.GetSize() : -1;
}

CString COEIdentitiesItem::GetIdentityGuid(int i) const
{
    return m_bLoaded && i >= 0 && i < m_guids.GetSize() ? m_guids[i] : CString();
}

CString COEIdentitiesItem::GetIdentityName(int i) const
{
    return m_bLoaded && i >= 0 && i < m_names.GetSize() ? m_names[i] : CString();
}

int COEIdentitiesItem::CreateIdentity(CString& strName, CString& strGuid)
{
    strName = UniqueNameInList(LoadText(IDS_OE_NEW_IDENTITY), m_names);
    return CreateIdentityKeys(strName, strGuid);
}

int COEIdentitiesItem::CreateIdentityKeys(LPCSTR pszName, CString& strGuid)
{
    strGuid = NewGuidString(FALSE);
    CString strKey = CString(kIdentitiesKey) + "\\" + strGuid;
    CRegistry registry(HKEY_CURRENT_USER);
    if (registry.CreateKey(HKEY_CURRENT_USER, strKey)) {
        registry.Write("User ID", strGuid);
        registry.Write("Username", pszName);
    }
    CString strRoot = GetSpecialFolder(CSIDL_LOCAL_APPDATA) + "\\Identities\\" + strGuid + "\\Microsoft\\Outlook Express";
    // The folder has to exist, since LoadIdentities drops an identity whose store folder is
    // missing and the new one would vanish at the next load.
    CreateFolderPath(strRoot);
    if (registry.CreateKey(HKEY_CURRENT_USER, strKey + kStoreKey))
        registry.Write("Store Root", strRoot);
    registry.Close();
    int nIndex = (int)m_guids.Add(strGuid);
    m_names.Add(pszName);
    m_selection.Add(0);
    // On a machine that had no identity at all the new one must be visible too.
    m_bLoaded = TRUE;
    return nIndex;
}
