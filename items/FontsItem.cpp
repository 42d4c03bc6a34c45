/*
 * Offers the font files as check-list rows and turns the ticked rows into the backup or the
 * restore list. FillPage must run first: it stores the list pointer that LoadCheckState,
 * SaveCheckState, Backup and BuildRestoreList read, and without it they have no rows to work on.
 * In backup mode a row is just a file name in the fonts folder; in restore mode its item data also
 * points to a record of m_backupList, which therefore has to keep its records while the rows are
 * in use. Reset drops the pointer, so the page has to be filled again afterwards.
 */
#include "items/FontsItem.h"

#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "items/CheckListRows.h"
#include "items/ItemFiles.h"
#include "items/RestoreTargets.h"
#include "mfc/Archive.h"
#include "mfc/Exception.h"
#include "mfc/FileFind.h"
#include "mfc/StringList.h"

#include <shlobj.h>

namespace {

const char kFontsSelection[] = "fonts.xsel";
const char kFontsStored[] = "Fonts\\";

}  // namespace

CFontsItem::CFontsItem()
{
    m_strDataFile = "Fonts.zdat";
}

int CFontsItem::Reset()
{
    CBackupItem::Reset();
    m_strFontsFolder = GetSpecialFolder(CSIDL_FONTS);
    m_nTotalSize = 0;
    m_pList = nullptr;
    return 0;
}

int CFontsItem::FillPage(CCheckListRows* pList)
{
    if (m_strFontsFolder.IsEmpty())
        return itemNoFonts;
    // Stored even when null, which leaves Backup and BuildRestoreList with nothing to gather.
    m_pList = pList;
    if (pList == nullptr)
        return itemOk;
    pList->DeleteAllItems();
    m_nTotalSize = 0;
    if (GetMode() == 0) {
        CFileFind finder;
        BOOL bMore = finder.FindFile(m_strFontsFolder + "\\*.*");
        while (bMore) {
            // FindNextFile makes the found file's data readable and returns 0 already on the last
            // file, so the entry is handled after the call and the result tested only at the next
            // turn.
            bMore = finder.FindNextFile();
            // One of the three attributes is enough to leave an entry out; this also drops "." and
            // "..", which are directories.
            if (finder.MatchesMask(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY))
                continue;
            if (pList->InsertItem(finder.GetFileName(), rowImage, 2) >= 0)
                m_nTotalSize += finder.GetLength();
        }
        finder.Close();
        // 0 means that no usable choice was saved; every row is then ticked, state 0 being the
        // ticked one.
        if (LoadCheckState() == 0)
            pList->SetAllChecks(0);
    } else if (GetMode() == 1) {
        int nResult = LoadItemDataForRestore(*this);
        if (nResult != itemOk)
            return nResult;
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            CAddInfo* pRecord = static_cast<CAddInfo*>(m_backupList.GetAt(i));
            int nRow = pList->InsertItem(GetFileNamePart(pRecord->m_strPath), rowImage, 2);
            if (nRow >= 0)
                pList->SetItemData(nRow, (DWORD_PTR)pRecord);
        }
        pList->SetAllChecks(0);
    }
    return itemOk;
}

int CFontsItem::LoadCheckState()
{
    if (m_pList == nullptr)
        return 0;
    CStringList names;
    CFile file;
    if (!file.Open(GetProjectFolderPath(kFontsSelection), CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        names.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // A damaged choice counts as none.
        LogPrintf("Failed to read %s : %s", kFontsSelection, (LPCSTR)TakeExceptionMessage(e));
        return 0;
    }
    // The names are read completely before the first row changes, so a damaged file leaves the
    // rows untouched. Rows the file does not name keep the state they were inserted with, and the
    // comparison minds case.
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        if (CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            continue;
        CString strName = m_pList->GetItemText(nRow);
        for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) {
            if (names.GetNext(pos) == strName) {
                m_pList->SetCheck(nRow, 0);
                break;
            }
        }
    }
    return 1;
}

void CFontsItem::SaveCheckState()
{
    // An empty list leaves the saved choice alone. Rows without a single tick do write an empty
    // name list, which LoadCheckState later accepts as a choice, so FillPage does not tick
    // everything.
    if (m_pList == nullptr || m_pList->GetItemCount() == 0)
        return;
    CStringList names;
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        if (CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            names.AddTail(m_pList->GetItemText(nRow));
    }
    // A save that fails part-way leaves the choice saved before.
    SaveDataFile(GetProjectFolderPath(kFontsSelection), "Failed to create the fonts selection",
                 [&names](CArchive& ar) { names.Serialize(ar); });
}

BOOL CFontsItem::SaveSelection()
{
    SaveCheckState();
    return TRUE;
}

int CFontsItem::Backup(CString* pDataFile)
{
    m_backupList.RemoveAll();
    CManualEvent& cancel = GetBackupManager().m_evCancel;
    for (int nRow = 0; m_pList != nullptr && nRow < m_pList->GetItemCount(); ++nRow) {
        if (cancel.IsSet())
            return itemAbortScan;
        if (!CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            continue;
        CString strName = m_pList->GetItemText(nRow);
        if (AddCheckedFile(*this, m_strFontsFolder + "\\" + strName, 0, kFontsStored + EscapeEntryName(strName), "") ==
            itemCancel)
            return itemCancel;
    }
    return SaveGathered(pDataFile);
}

int CFontsItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    // Only restore-mode rows carry a record pointer in their item data, so in another mode that
    // data must not be read as one.
    if (m_pList == nullptr || GetMode() != 1 || m_strFontsFolder.IsEmpty())
        return itemOk;
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        const CAddInfo* pRecord = reinterpret_cast<const CAddInfo*>(m_pList->GetItemData(nRow));
        if (pRecord == nullptr || !CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            continue;
        CString strName = GetFileNamePart(pRecord->m_strPath);
        if (!IsPlainFileName(strName)) {
            ReportRefusedRecord("Fonts", pRecord->m_strEntryName);
            continue;
        }
        // A font of that name is already installed: the system may hold it open, and the
        // installed one is what the system uses, so it stays as it is.
        CString strTarget = m_strFontsFolder + "\\" + strName;
        if (IsExistingFile(strTarget)) {
            LogPrintf("Fonts: %s is installed already and is left as it is", (LPCSTR)strTarget);
            continue;
        }
        AddRestoreRecord(*this, *pRecord, m_strFontsFolder, strTarget);
    }
    return itemOk;
}
