/*
 * Turns the folder records of a Folders.dbx file into a list of entries and then into nested tree
 * items. SetPaths comes first, since ReadFolders opens the path it stores and ReadEntries joins
 * the store folder to each .dbx name. FillTree then works from the list alone, with the file
 * already closed. The tags of the tree items point at the entries, so FreeEntries may be called
 * only when those tags are no longer used.
 */
#include "items/OEFolderFile.h"

#include "classlib/ItemsTreeWnd.h"
#include "engine/BackupItem.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "items/Dbx5Exception.h"
#include "items/DbxFields.h"
#include "items/DbxFileHeader.h"
#include "items/DbxFolderInfo.h"
#include "items/DbxIndexTree.h"
#include "mfc/Exception.h"
#include "resources/ResourceIds.h"

#include <string.h>

BOOL COEFolderFile::SetPaths(LPCSTR pszFoldersPath, LPCSTR pszStoreFolder, CBackupItem* pRecordOwner)
{
    m_strFoldersPath = pszFoldersPath;
    m_strStoreFolder = pszStoreFolder;
    // An empty store folder stays empty; a lone backslash would turn the names into paths at the
    // root of a drive.
    if (!m_strStoreFolder.IsEmpty() && m_strStoreFolder.Right(1) != "\\")
        m_strStoreFolder += "\\";
    m_pRecordOwner = pRecordOwner;
    return TRUE;
}

void COEFolderFile::FreeEntries()
{
    m_entries.clear();
}

BOOL COEFolderFile::IsPlainFileName(LPCSTR pszName)
{
    size_t nLength = strlen(pszName);
    if (nLength == 0 || nLength >= MAX_PATH || strcmp(pszName, ".") == 0 || strcmp(pszName, "..") == 0)
        return FALSE;
    // The bytes are read as unsigned so that characters from 0x80 up are not taken for control
    // characters. "Inbox.dbx" passes, while "..\Inbox.dbx" fails at its backslash and "C:x.dbx" at
    // its colon.
    for (const unsigned char* p = (const unsigned char*)pszName; *p != 0; ++p) {
        if (*p < 0x20 || strchr("\\/:*?\"<>|", *p) != nullptr)
            return FALSE;
    }
    return TRUE;
}

BOOL COEFolderFile::ReadFolders(CItemsTreeWnd* pTree, HTREEITEM hParent, BOOL bCheckBoxes)
{
    m_strDamage.Empty();
    if (m_strFoldersPath.IsEmpty())
        return FALSE;
    {
        CFile file;
        if (!file.Open(m_strFoldersPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return FALSE;
        m_bCheckBoxes = bCheckBoxes;
        try {
            CDbxFileHeader header;
            header.Read(file);
            if (header.GetFolderCount() == 0 || header.GetFolderRoot() == 0)
                return FALSE;
            ReadEntries(file, header);
        } catch (const CDbx5Exception& e) {
            // Entries read before the exception stay in the list, and the code goes on to fill the
            // tree and return TRUE. Damage met in the fourth record of a first read thus leaves
            // three folders, and GetDamage tells the caller that the list is incomplete.
            m_strDamage = e.GetText();
            LogPrintf("Damaged folder file %s : %s", (LPCSTR)m_strFoldersPath, (LPCSTR)m_strDamage);
            AfxMessageBox(m_strDamage, MB_OK);
        }
    }
    if (pTree != nullptr) {
        m_pTree = pTree;
        FillTree(hParent);
    }
    return TRUE;
}

void COEFolderFile::ReadEntries(CFile& file, const CDbxFileHeader& header)
{
    CDbxIndexTree tree(file, header.GetFolderRoot(), header.GetFolderCount());
    for (DWORD i = 0; i < tree.GetCount(); ++i) {
        CDbxFolderInfo record(file, tree.GetValue(i));
        auto pEntry = std::make_unique<COEFolderEntry>();
        if (record.HasField(dbxFolderName))
            pEntry->m_strFolderName = record.GetText(dbxFolderName);
        if (record.HasField(dbxFolderIndex))
            pEntry->m_nFolderIndex = (int)record.GetValue(dbxFolderIndex);
        if (record.HasField(dbxParentIndex))
            pEntry->m_nParentIndex = (int)record.GetValue(dbxParentIndex);
        if (record.HasField(dbxMessageCount))
            pEntry->m_nMessageCount = (int)record.GetValue(dbxMessageCount);
        if (record.HasField(dbxFileName)) {
            CString strName = record.GetText(dbxFileName);
            // The name becomes a path to back up and restore to: anything but a file of the store
            // is refused.
            if (IsPlainFileName(strName))
                pEntry->m_strDbxFileName = strName;
            else
                LogPrintf("Folder file %s names no plain file : %s", (LPCSTR)m_strFoldersPath, (LPCSTR)strName);
        }
        if (!pEntry->m_strDbxFileName.IsEmpty()) {
            pEntry->m_strFullPath = m_strStoreFolder + pEntry->m_strDbxFileName;
            pEntry->m_nFileSize = GetFileSize64(pEntry->m_strFullPath);
        }
        // Added only once it is complete, so that an exception while reading a record leaves no
        // half-filled entry behind.
        m_entries.push_back(std::move(pEntry));
    }
}

void COEFolderFile::FillTree(HTREEITEM hParent)
{
    CString strRoot = LoadText(IDS_OE_FOLDERS_ROOT);
    HTREEITEM hRoot = m_pTree->InsertItem(TVIF_TEXT | TVIF_STATE, strRoot, 0, 0, INDEXTOSTATEIMAGEMASK(1),
                                          TVIS_STATEIMAGEMASK, 0, hParent, TVI_LAST);
    if (hRoot == nullptr)
        return;
    m_pTree->SetCheckStringState(hRoot, strRoot);

    // Each folder is placed once, depth first, its children in list order: folders whose parents
    // form a loop never reach the tree, and a folder named as its own parent is not placed twice.
    struct Frame
    {
        size_t nEntry;
        HTREEITEM hItem;
        size_t nNextChild;
    };
    std::vector<bool> placed(m_entries.size(), false);
    for (size_t nTop = 0; nTop < m_entries.size(); ++nTop) {
        if (placed[nTop] || m_entries[nTop]->m_nParentIndex != -1)
            continue;
        placed[nTop] = true;
        std::vector<Frame> stack{{nTop, InsertFolder(m_entries[nTop].get(), hRoot), 0}};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            int nIndex = m_entries[frame.nEntry]->m_nFolderIndex;
            size_t nChild = frame.nNextChild;
            // A folder without an index has no children here; without the test for -1 it would
            // claim the top-level folders, whose parent index is also -1.
            while (nChild < m_entries.size() &&
                   (nIndex == -1 || placed[nChild] || m_entries[nChild]->m_nParentIndex != nIndex))
                ++nChild;
            if (nChild >= m_entries.size() || frame.hItem == nullptr) {
                stack.pop_back();
                continue;
            }
            // The position is saved before push_back, which can move the stack and leave the
            // reference frame dangling. For the list A, B, D, C with B and D under A and C under
            // B, the items are inserted as A, B, C, D: the search under A resumes at D only when B
            // is finished.
            frame.nNextChild = nChild + 1;
            placed[nChild] = true;
            HTREEITEM hChild = InsertFolder(m_entries[nChild].get(), frame.hItem);
            stack.push_back({nChild, hChild, 0});
        }
    }
    m_pTree->Expand(hRoot, TVE_EXPAND);
    m_pTree->CheckItem(hRoot, CItemsTreeWnd::TOGGLE);
    m_pTree->CheckItemChildern(hRoot);
}

HTREEITEM COEFolderFile::InsertFolder(COEFolderEntry* pEntry, HTREEITEM hParent)
{
    HTREEITEM hItem = m_pTree->InsertItem(TVIF_TEXT | TVIF_STATE, pEntry->m_strFolderName, 0, 0,
                                          INDEXTOSTATEIMAGEMASK(m_bCheckBoxes ? 1 : 0), TVIS_STATEIMAGEMASK, 0, hParent,
                                          TVI_LAST);
    if (hItem == nullptr)
        return nullptr;
    // folderKind has to equal COEData::kindFolder, the code by which BackupChecked recognises a
    // folder row and casts the tag's entry back. Without an owner the items get no tag.
    if (m_pRecordOwner != nullptr)
        m_pTree->SetItemData(hItem, (DWORD_PTR)m_pRecordOwner->AddTreeItemTag(pEntry, folderKind));
    m_pTree->SetCheckStringState(hItem, pEntry->m_strFullPath);
    return hItem;
}
