/*
 * Narrows the base Outlook item to a single mail profile and routes restored stores by file name.
 * Version key parts above 10 come back empty, which is how newer versions drop out. Older
 * versions, entries that are not stores and the store repair itself still run through
 * COutlookItem.
 */
#include "extractor/VaultrexOutlookItem.h"

#include "classlib/Registry.h"
#include "engine/AddInfo.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/PathParts.h"

const char CVaultrexOutlookItem::kProfileName[] = "Outlook";

namespace {

const char kMainStoreName[] = "Outlook.pst";

}  // namespace

CString CVaultrexOutlookItem::GetVersionKeyPart(int nVersion) const
{
    return nVersion <= 10 ? COutlookItem::GetVersionKeyPart(nVersion) : CString();
}

int CVaultrexOutlookItem::ListProfiles()
{
    m_arrProfiles.RemoveAll();
    CRegistry profile(HKEY_CURRENT_USER);
    if (profile.Open(HKEY_CURRENT_USER, m_strProfilesKey + "\\" + kProfileName, KEY_READ))
        profile.EnumKeys(&m_arrProfiles);
    return 0;
}

CString CVaultrexOutlookItem::GetRestoreFolder(const CAddInfo& record) const
{
    if (record.m_nEntryKind != codeStore)
        return COutlookItem::GetRestoreFolder(record);
    // The comparison ignores case, so OUTLOOK.PST also goes to m_strLocalFolder, while archive.pst
    // goes to the PST folder.
    if (GetFileNamePart(record.m_strPath).CompareNoCase(kMainStoreName) == 0)
        return m_strLocalFolder;
    CString strPstFolder = GetPstRestoreFolder();
    if (!IsExistingFolder(strPstFolder))
        CreateFolderPath(strPstFolder);
    return strPstFolder;
}

void CVaultrexOutlookItem::FixStorePath(LPCSTR pszProfile, LPCSTR pszRestoredPath)
{
    if (pszProfile == nullptr || *pszProfile == '\0' || pszRestoredPath == nullptr || *pszRestoredPath == '\0')
        return;
    // pszProfile only gates the call; the base gets kProfileName whatever name was passed.
    COutlookItem::FixStorePath(kProfileName, pszRestoredPath);
}
