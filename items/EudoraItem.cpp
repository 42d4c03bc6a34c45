/*
 * Finds the Eudora data folder, sorts its files into coded groups, shows groups and mailboxes in a
 * tree, and turns the checked rows into a backup or restore list. PrepareData chooses the folder
 * and CollectDataFiles fills the groups; FillTree shows what they gathered and scans for mailboxes
 * itself, so it has to run after PrepareData. BackupChecked follows the rows' tags to the file
 * records, whereas BuildRestoreList reads the rows' data as stored CAddInfo records. Mailbox tags
 * point at records owned by m_mailboxes, which ties the tree to that array.
 */
#include "items/EudoraItem.h"

#include "classlib/IniFile.h"
#include "classlib/Registry.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/TreeItemPath.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "items/AttachedTree.h"
#include "items/ItemFiles.h"
#include "items/PageTree.h"
#include "mfc/StringArray.h"
#include "resources/ResourceIds.h"

#include <set>
#include <shlobj.h>

namespace {

// Entry n is the label of code firstSubItem + n, so this order has to match the codes that
// CollectDataFiles fills. A label moved here would stand over another group's files.
const UINT kSubItemLabels[CEudoraItem::subItemCount] = {
    IDS_EUDORA_ADDRESS_BOOK, IDS_EUDORA_SETTINGS,     IDS_EUDORA_SIGNATURES,   IDS_EUDORA_NICKNAMES,
    IDS_EUDORA_FILTERS,      IDS_EUDORA_ATTACHMENTS,  IDS_EUDORA_SPELLING,     IDS_EUDORA_SERVER_STATE,
    IDS_EUDORA_RECIPIENTS,   IDS_EUDORA_PLUGINS,      IDS_EUDORA_EMBEDDED,     IDS_EUDORA_HISTORY,
};

const char kArchiveFolder[] = "Eudora\\";

// The Eudora folder the program works with: kept in the preferences.
CString& CurrentEudoraFolder()
{
    // Handed out by reference, so that CollectDataFiles can store a new folder through it.
    return GetGlobals().m_settings.m_strEudoraStorePath;
}

CString WithoutTrailingBackslash(LPCSTR pszPath)
{
    CString strPath = pszPath;
    // The limit of 3 keeps the backslash of a drive root: "C:\" stays whole, because "C:" alone
    // means the current directory of that drive.
    while (strPath.GetLength() > 3 && strPath.Right(1) == "\\")
        strPath = strPath.Left(strPath.GetLength() - 1);
    return strPath;
}

// Whether a relative name stays below the folder it is joined to.
BOOL StaysBelow(const CString& strRelative)
{
    // A leading backslash or a colon could name a place of its own instead of one below the
    // folder. Forward slashes are refused because Windows takes them as separators too, which the
    // search below does not look for.
    if (strRelative.IsEmpty() || strRelative[0] == '\\' || strRelative.Find(':') >= 0 || strRelative.Find('/') >= 0)
        return FALSE;
    // The added backslashes let one search find a part at the start, middle or end: "a\.." becomes
    // "\a\..\" and is refused, while "a..b" passes. Empty parts show up as a double backslash.
    CString strParts = "\\" + strRelative + "\\";
    return strParts.Find("\\..\\") < 0 && strParts.Find("\\.\\") < 0 && strParts.Find("\\\\") < 0;
}

HTREEITEM InsertEntry(CItemsTreeWnd& tree, LPCSTR pszText, HTREEITEM hParent, CTreeItemTag* pTag)
{
    return tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, pszText, 0, 0, INDEXTOSTATEIMAGEMASK(1),
                           TVIS_STATEIMAGEMASK, (LPARAM)pTag, hParent, TVI_LAST);
}

void TickBranch(CItemsTreeWnd& tree, HTREEITEM hItem)
{
    tree.Expand(hItem, TVE_EXPAND);
    tree.CheckItem(hItem, CItemsTreeWnd::TOGGLE);
    tree.CheckItemChildern(hItem);
}

}  // namespace

CEudoraItem::CEudoraItem()
{
    m_strDataFile = "Eudora.zdat";
}

CEudoraItem::~CEudoraItem()
{
    // Named with its class because virtual calls in a destructor do not reach a derived override.
    CEudoraItem::ClearData();
}

void CEudoraItem::ClearData()
{
    CBackupItem::ClearData();
    for (RecordArray& records : m_subItems)
        records.clear();
    // Mailbox tags hold plain pointers to these records, so a tree filled before this has to be
    // filled again before its tags are followed.
    m_mailboxes.clear();
}

int CEudoraItem::Reset()
{
    int nResult = CBackupItem::Reset();
    m_hTree = nullptr;
    return nResult;
}

UINT CEudoraItem::GetSubItemLabel(int nCode)
{
    // Codes outside the range get 0 rather than an index beyond the table.
    return nCode >= firstSubItem && nCode <= lastSubItem ? kSubItemLabels[nCode - firstSubItem] : 0;
}

const std::vector<std::unique_ptr<CEudoraFileRecord>>& CEudoraItem::GetSubItemFiles(int nCode) const
{
    // Static, so the reference returned for an unknown code stays valid after the call.
    static const RecordArray s_none;
    return nCode >= firstSubItem && nCode <= lastSubItem ? m_subItems[nCode - firstSubItem] : s_none;
}

CString CEudoraItem::FindDataFolder()
{
    // A folder found once is kept, and later calls skip the registry. A search without result
    // leaves it empty, so the next call looks again.
    if (!m_strDataFolder.IsEmpty())
        return m_strDataFolder;
    // Read access is all it takes: full access to this machine-wide key is for administrators only.
    CRegistry registry(HKEY_LOCAL_MACHINE);
    if (!registry.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Eudora.exe", KEY_READ))
        return m_strDataFolder;
    registry.Read("Path", m_strProgramFolder);
    registry.Close();
    CIniFile ini;
    ini.SetPath(JoinPath(m_strProgramFolder, "deudora.ini"));
    ini.ReadFile();
    CString strFolder = ini.GetValue("Settings", "DataFolder");
    // An explicit DataFolder wins; UseAppData is looked at only when that is empty. With neither,
    // the result stays empty, which the callers take as no data folder.
    if (strFolder.IsEmpty() && ini.GetValueI("Settings", "UseAppData") == 1)
        strFolder = GetSpecialFolder(CSIDL_APPDATA) + "\\Qualcomm\\Eudora";
    m_strDataFolder = WithoutTrailingBackslash(strFolder);
    return m_strDataFolder;
}

int CEudoraItem::PrepareData()
{
    // Restore mode works on the list stored in the backup and does not look at this machine's
    // folders here.
    if (GetMode() == 1) {
        int nResult = LoadItemDataForRestore(*this);
        return nResult;
    }
    CString strCurrent = WithoutTrailingBackslash(CurrentEudoraFolder());
    // The folder from the preferences counts only while it holds in.mbx; otherwise the installed
    // program's settings decide.
    if (!strCurrent.IsEmpty() && IsExistingFile(JoinPath(strCurrent, "in.mbx")))
        return CollectDataFiles(strCurrent);
    return CollectDataFiles(FindDataFolder());
}

CString CEudoraItem::DataPath(LPCSTR pszName) const
{
    return JoinPath(m_strFolderInUse, pszName);
}

void CEudoraItem::AddFileRecord(LPCSTR pszPath, RecordArray& records)
{
    records.push_back(std::make_unique<CEudoraFileRecord>(pszPath));
}

void CEudoraItem::AddFileList(const CStringArray& paths, RecordArray& records)
{
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        AddFileRecord(paths[i], records);
}

void CEudoraItem::AddFolderFiles(LPCSTR pszFolder, RecordArray& records, LPCSTR pszPattern)
{
    CStringArray paths;
    ListFiles(pszFolder, paths, pszPattern, TRUE);
    AddFileList(paths, records);
}

void CEudoraItem::AddFolderTree(LPCSTR pszFolder, RecordArray& records, LPCSTR pszPattern)
{
    CStringArray paths;
    ListFilesRecursive(pszFolder, paths, pszPattern, TRUE);
    AddFileList(paths, records);
}

void CEudoraItem::AddExistingFiles(std::initializer_list<LPCSTR> names, RecordArray& records)
{
    CStringArray paths;
    for (LPCSTR pszName : names) {
        CString strPath = DataPath(pszName);
        // Names without a file are dropped, so a group can end up empty, and FillTree then gives
        // it no row.
        if (IsExistingFile(strPath))
            paths.Add(strPath);
    }
    AddFileList(paths, records);
}

int CEudoraItem::CollectDataFiles(LPCSTR pszFolder)
{
    m_strFolderInUse = WithoutTrailingBackslash(pszFolder);
    ClearData();
    // Emptied before the early return below, so that a call without a data folder does not leave
    // the sub-folders of an earlier one.
    m_strPluginsFolder.Empty();
    m_strEmbeddedFolder.Empty();
    // Without a data folder there is nothing to list (never the files of the current directory).
    if (m_strFolderInUse.IsEmpty())
        return itemOk;
    // Stored in the preferences, where the next PrepareData looks first.
    CurrentEudoraFolder() = m_strFolderInUse;
    // Turns a group code into its array, so 33 becomes slot 33 - firstSubItem. There is no range
    // check: the codes used below have to lie between firstSubItem and lastSubItem.
    auto group = [this](int nCode) -> RecordArray& { return m_subItems[nCode - firstSubItem]; };
    if (IsExistingFile(DataPath("nndbase.txt"))) {
        AddFileRecord(DataPath("nndbase.txt"), group(31));
        AddFileRecord(DataPath("nndbase.toc"), group(31));
    }
    AddExistingFiles({"eudora.ini"}, group(32));
    AddExistingFiles({"signatur.alt", "signatur.pce"}, group(33));
    AddFolderFiles(DataPath("Sigs"), group(33), "*.*");
    // nndbase.txt is listed under 31 as well, so either group brings it along when the other is
    // unchecked.
    AddExistingFiles({"nndbase.txt"}, group(34));
    AddFolderFiles(DataPath("Nickname"), group(34), "*.*");
    AddExistingFiles({"filters.pce"}, group(35));
    AddFolderFiles(DataPath("Filters"), group(35), "*.*");
    AddFolderFiles(DataPath("attach"), group(36), "*.*");
    AddExistingFiles({"usuggest.tlx", "uignore.tlx", "uchange.tlx"}, group(37));
    AddExistingFiles({"lmos.dat"}, group(38));
    AddExistingFiles({"rcpdbase.txt"}, group(39));
    m_strPluginsFolder = DataPath("plugins");
    AddFolderTree(m_strPluginsFolder, group(40), "*.*");
    m_strEmbeddedFolder = DataPath("Embedded");
    AddFolderTree(m_strEmbeddedFolder, group(41), "*.*");
    AddExistingFiles({"History.lst"}, group(42));
    return itemOk;
}

int CEudoraItem::FillTree(HWND hTree)
{
    CItemsTreeWnd* pTree = GetPageTree(hTree);
    if (pTree == nullptr)
        return itemOk;
    // Kept for the later steps: BackupChecked, SaveSelection and BuildRestoreList walk the tree
    // through this handle.
    m_hTree = hTree;
    CItemsTreeWnd& tree = *pTree;
    // The items go first, while the tags and records that their data points at still exist.
    tree.DeleteAllItems();
    if (GetMode() == 1) {
        CBackupItem::FillTree(hTree, TVI_ROOT);
        for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem))
            TickBranch(tree, hItem);
        return itemOk;
    }
    // The entries of an earlier fill went with the tree's items.
    CBackupItem::ClearData();
    // Only the base data and the mailboxes are cleared. CEudoraItem::ClearData would also empty
    // the groups that CollectDataFiles has just filled, and the loop below would find nothing to
    // show.
    m_mailboxes.clear();
    CString strGroup = LoadText(IDS_EUDORA_DATA);
    // Heading rows have groupCode and no entry; BackupChecked passes over them and gathers through
    // the rows below.
    HTREEITEM hGroup = InsertEntry(tree, strGroup, TVI_ROOT, AddTreeItemTag(nullptr, groupCode));
    tree.SetCheckStringState(hGroup, strGroup);
    for (int nCode = firstSubItem; nCode <= lastSubItem; ++nCode) {
        if (m_subItems[nCode - firstSubItem].empty())
            continue;
        CString strLabel = LoadText(GetSubItemLabel(nCode));
        HTREEITEM hItem = InsertEntry(tree, strLabel, hGroup, AddTreeItemTag(nullptr, nCode));
        tree.SetCheckStringState(hItem, strLabel);
    }
    CString strMailboxes = LoadText(IDS_EUDORA_MAILBOXES);
    HTREEITEM hMailboxes = InsertEntry(tree, strMailboxes, TVI_ROOT, AddTreeItemTag(nullptr, groupCode));
    tree.SetCheckStringState(hMailboxes, strMailboxes);
    if (!m_strFolderInUse.IsEmpty())
        ScanMailboxFolder(tree, hMailboxes, m_strFolderInUse);
    TickBranch(tree, hGroup);
    TickBranch(tree, hMailboxes);
    tree.EnsureVisible(hGroup);
    // Loaded last, after both branches have been ticked, so those ticks stand when there is no
    // saved selection.
    tree.LoadCheckStateFromFile(GetProjectFolderPath("Eudora.xsel"));
    return itemOk;
}

void CEudoraItem::ScanMailboxFolder(CItemsTreeWnd& tree, HTREEITEM hParent, LPCSTR pszFolder)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(JoinPath(pszFolder, "*.*"), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        CString strName = data.cFileName;
        if (strName == "." || strName == "..")
            continue;
        // Splits at the last dot: "In.mbx" gives the title "In" and the extension ".mbx". A name
        // without a dot has an empty extension and is passed over.
        int nDot = strName.ReverseFind('.');
        CString strExtension = nDot >= 0 ? strName.Mid(nDot) : CString();
        CString strTitle = nDot >= 0 ? strName.Left(nDot) : strName;
        BOOL bFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        CString strPath = JoinPath(pszFolder, strName);
        if (!bFolder && strExtension.CompareNoCase(".mbx") == 0) {
            AddFileRecord(strPath, m_mailboxes);
            // The tag keeps a plain pointer. It stays good while the array grows, because growing
            // moves the unique_ptrs and not the records they own.
            HTREEITEM hItem = InsertEntry(tree, strTitle, hParent, AddTreeItemTag(m_mailboxes.back().get(), mailboxCode));
            // The selection uses the name with its extension, so "Work.mbx" and "Work.fol", both
            // shown as "Work", remain distinct.
            tree.SetCheckStringState(hItem, strName);
        } else if (bFolder && strExtension.CompareNoCase(".fol") == 0 &&
                   (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            // A linked folder could lead back up the tree: only real folders are walked.
            AddFileRecord(strPath, m_mailboxes);
            // The row has groupCode, so checking it adds no file of its own; the mailboxes inside
            // are gathered through their own rows.
            HTREEITEM hItem = InsertEntry(tree, strTitle, hParent, AddTreeItemTag(m_mailboxes.back().get(), groupCode));
            tree.SetCheckStringState(hItem, strName);
            ScanMailboxFolder(tree, hItem, strPath);
        }
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

CString CEudoraItem::RelativeName(LPCSTR pszPath) const
{
    CString strPath = pszPath;
    // The closing backslash keeps "D:\Mail2\In.mbx" from counting as a file below "D:\Mail". A
    // path below it, "D:\Mail\Work.fol\In.mbx", gives "Work.fol\In.mbx", and one from elsewhere
    // gives just its file name.
    CString strFolder = m_strFolderInUse + "\\";
    if (!m_strFolderInUse.IsEmpty() && strPath.GetLength() > strFolder.GetLength() &&
        strPath.Left(strFolder.GetLength()).CompareNoCase(strFolder) == 0)
        return strPath.Mid(strFolder.GetLength());
    return GetFileNamePart(pszPath);
}

int CEudoraItem::AddFile(LPCSTR pszPath, int nCode, HTREEITEM hItem, LPCSTR pszNamePath)
{
    // pszNamePath supplies the stored name when the bytes come from another file, such as a
    // temporary copy.
    CString strStored = kArchiveFolder + EscapeEntryName(RelativeName(pszNamePath != nullptr ? pszNamePath : pszPath));
    CString strTreePath = hItem != nullptr ? GetTreeItemPath(m_hTree, hItem) : CString();
    return AddCheckedFile(*this, pszPath, nCode, strStored, strTreePath);
}

int CEudoraItem::BackupChecked(CString* pDataFile)
{
    m_backupList.RemoveAll();
    int nResult = ForEachCheckedTag(m_hTree, [this](HTREEITEM hItem, const CTreeItemTag& tag) -> int {
        if (tag.nCode >= firstSubItem && tag.nCode <= lastSubItem) {
            // One group row stands for all files of its group, so they share that row's tree path.
            for (const auto& pRecord : m_subItems[tag.nCode - firstSubItem]) {
                if (GetBackupManager().m_evCancel.IsSet())
                    return itemAbortScan;
                if (!pRecord->m_strPath.IsEmpty() && AddFile(pRecord->m_strPath, tag.nCode, hItem) == itemCancel)
                    return itemCancel;
            }
        } else if (tag.nCode == mailboxCode) {
            // The cast holds because ScanMailboxFolder gives mailboxCode only to tags whose entry
            // is a CEudoraFileRecord.
            auto pRecord = static_cast<const CEudoraFileRecord*>(tag.pEntry);
            if (pRecord != nullptr && !pRecord->m_strPath.IsEmpty()) {
                CString strSource = pRecord->m_strPath;
                CString strCopy;
                // If the copy cannot be made, the mailbox itself is used as the source.
                if (GetCurrentJob().CopyFileToTempForBackup(pRecord->m_strPath, strCopy, TRUE))
                    strSource = strCopy;
                // The mailbox's own path goes along for the name, since the path of the copy would
                // yield a different stored name.
                return AddFile(strSource, mailboxCode, hItem, pRecord->m_strPath);
            }
        }
        return itemOk;
    });
    // A cancelled run or a stop at a file error ends here, before a data file is saved.
    if (nResult != itemOk)
        return nResult;
    return SaveGathered(pDataFile);
}

BOOL CEudoraItem::SaveSelection()
{
    // With nothing gathered or the window gone, the selection file stays as it was, and that
    // counts as success.
    if (!IsInstalled() || m_backupList.GetSize() == 0 || m_hTree == nullptr || !::IsWindow(m_hTree))
        return TRUE;
    CString strPath = GetProjectFolderPath("Eudora.xsel");
    // Without a page tree object the window handle is still enough, and CAttachedTree works on it
    // for this call.
    if (CItemsTreeWnd* pTree = GetPageTree(m_hTree))
        return pTree->SaveCheckStateToFile(strPath);
    CAttachedTree tree(m_hTree);
    return tree->SaveCheckStateToFile(strPath);
}

ULONGLONG CEudoraItem::GetSubItemSize(int nCode, int& nCount)
{
    if (nCode < firstSubItem || nCode > lastSubItem)
        return 0;
    const RecordArray& records = m_subItems[nCode - firstSubItem];
    // Counts the records, including those whose file has gone since; the total takes in only files
    // that still exist and measures them anew. For an unknown code the count is left untouched.
    nCount = (int)records.size();
    ULONGLONG uTotal = 0;
    for (const auto& pRecord : records) {
        if (PathExists(pRecord->m_strPath))
            uTotal += GetFileSize64(pRecord->m_strPath);
    }
    return uTotal;
}

BOOL CEudoraItem::AddRestoreFile(const CAddInfo& record, const CString& strDataFolder)
{
    CString strStored = record.m_strEntryName;
    // A name without the prefix becomes empty, which StaysBelow refuses. With it,
    // "Eudora\Work.fol\In.mbx" gives "Work.fol\In.mbx", unescaped before the check so that the
    // check sees the name that will be used.
    CString strRelative = strStored.Left((int)strlen(kArchiveFolder)).CompareNoCase(kArchiveFolder) == 0
                              ? UnescapeEntryName(strStored.Mid((int)strlen(kArchiveFolder)))
                              : CString();
    if (!StaysBelow(strRelative)) {
        LogPrintf("Eudora file not restored, its name leads out of the data folder : %s", (LPCSTR)strStored);
        return FALSE;
    }
    CString strTarget = strDataFolder + "\\" + strRelative;
    // The backslash joined in above ensures that ReverseFind has one to cut at.
    AddRestoreRecord(*this, record, strTarget.Left(strTarget.ReverseFind('\\')), strTarget);
    return TRUE;
}

void CEudoraItem::AddSubItemToRestoreList(int nCode, const CString& strDataFolder)
{
    // Searches the whole stored list, because a checked row points at a single record while its
    // group may have several.
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(i));
        if ((int)record.m_nEntryKind == nCode)
            AddRestoreFile(record, strDataFolder);
    }
}

int CEudoraItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    // Targets lie in the data folder of this machine, not in the one the files were backed up
    // from.
    CString strDataFolder = FindDataFolder();
    if (strDataFolder.IsEmpty()) {
        // Files mapped onto no folder would land at the root of a drive.
        static const char kNoFolder[] = "Eudora files not restored: this machine has no Eudora data folder";
        LogPrintf("%s", kNoFolder);
        if (CLogText* pReport = GetItemJobHost().GetReportLog())
            pReport->AddLine(kNoFolder);
        return itemOk;
    }
    if (m_hTree == nullptr || !::IsWindow(m_hTree))
        return itemOk;
    // Several checked rows can carry the same group code. The first adds all records of that kind,
    // and the set makes the later ones pass, so no record of a group is added once per row.
    std::set<int> codesTaken;
    std::set<const CAddInfo*> mailboxesTaken;
    CAttachedTree tree(m_hTree);
    for (HTREEITEM hItem = tree->GetFirstCheckedItem(); hItem != nullptr; hItem = tree->GetNextCheckedItem(hItem)) {
        auto pRecord = reinterpret_cast<const CAddInfo*>(tree->GetItemData(hItem));
        if (pRecord == nullptr)
            continue;
        int nCode = (int)pRecord->m_nEntryKind;
        if (nCode >= firstSubItem && nCode <= lastSubItem) {
            if (codesTaken.insert(nCode).second)
                AddSubItemToRestoreList(nCode, strDataFolder);
        } else if (nCode == mailboxCode && mailboxesTaken.insert(pRecord).second) {
            AddRestoreFile(*pRecord, strDataFolder);
        }
    }
    return itemOk;
}
