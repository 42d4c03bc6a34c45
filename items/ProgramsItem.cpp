/*
 * Keeps the program definitions in one owning array and works on the chosen ones through plain
 * pointers. Definitions come from the .zpc files or from the data file of a backup,
 * FillProgramList turns them into rows that carry a pointer to their definition, and Backup or
 * PrepareRestore walks the rows to fill m_chosen. The sizes, the file collection and the restore
 * calls then read m_chosen, so they need one of those two walks first. Rows and both vectors point
 * into m_definitions: after the definitions are reloaded, the list has to be filled again before
 * its rows are read.
 */
#include "items/ProgramsItem.h"

#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DataApp_Registry.h"
#include "engine/DataApplicationList.h"
#include "engine/DataApplicationObject.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/JobFolders.h"
#include "engine/OwnedArrayStream.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "items/CheckListRows.h"
#include "items/RegFileItem.h"
#include "mfc/Exception.h"
#include "resources/ResourceIds.h"

namespace {

const char g_szProgramsDataFile[] = "myapp.zdat";
const char g_szProgramSelection[] = "programs.xsel";
const char g_szDefinitionFolder[] = "Scrivo";
const char g_szListReadFailed[] = "Fail to create or open treeobj.zdat file";
const int kRestoreImage = 31;

// Values as GetCheckState gives them; inserting a row takes the value plus one, so rowUnchecked
// goes in as 2. A rowNotAvailable row is listed, but Backup and the stored selection pass it over.
enum ProgramRowState { rowUnchecked = 1, rowChecked = 2, rowNotAvailable = 5 };

// The row fillers store the address of a definition as item data. The cast checks no type, so
// nothing else may be stored there; zero comes back as null, and the loops skip such a row.
CDataApplicationObject* ProgramOfRow(CCheckListRows& list, int nRow)
{
    return reinterpret_cast<CDataApplicationObject*>(list.GetItemData(nRow));
}

}  // namespace

CProgramsItem::CProgramsItem()
{
    m_strDataFile = g_szProgramsDataFile;
}

CProgramsItem::~CProgramsItem() = default;

CDataApplicationObject* CProgramsItem::GetDefinition(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetDefinitionCount() ? static_cast<CDataApplicationObject*>(m_definitions[nIndex])
                                                        : nullptr;
}

int CProgramsItem::GetCount()
{
    int nCount = 0;
    for (CDataApplicationObject* pProgram : m_chosen)
        nCount += pProgram->GetCount();
    return nCount;
}

void CProgramsItem::ClearData()
{
    // The chosen and restored programs point into the definitions: they go first.
    m_chosen.clear();
    m_restored.clear();
    m_definitions.RemoveAll();
}

// Leaves the definitions loaded, unlike ClearData, so the list rows that point to them stay valid
// for another run.
int CProgramsItem::Reset()
{
    CBackupItem::Reset();
    m_chosen.clear();
    m_restored.clear();
    m_backupList.RemoveAll();
    m_restoreList.RemoveAll();
    return 0;
}

LONGLONG CProgramsItem::GetBackupSize()
{
    LONGLONG nSize = 0;
    for (CDataApplicationObject* pProgram : m_chosen)
        nSize += pProgram->GetBackupSize();
    return nSize;
}

LONGLONG CProgramsItem::GetRestoreSize()
{
    LONGLONG nSize = 0;
    for (CDataApplicationObject* pProgram : m_chosen)
        nSize += pProgram->GetRestoreSize();
    return nSize;
}

BOOL CProgramsItem::SaveList(LPCSTR pszFileName, BOOL bToManager)
{
    return SaveListWith(pszFileName, bToManager, [this](CArchive& ar) {
        // Refers to the chosen programs only: CObArray deletes nothing.
        CObArray chosen;
        for (CDataApplicationObject* pProgram : m_chosen)
            chosen.Add(pProgram);
        chosen.Serialize(ar);
    });
}

BOOL CProgramsItem::LoadList(LPCSTR pszPath)
{
    return LoadRecords(pszPath, m_definitions, RUNTIME_CLASS(CDataApplicationObject), g_szListReadFailed,
                       g_szListReadFailed);
}

BOOL CProgramsItem::CollectFiles(COwnedObArray& target)
{
    CopyBackupList(target);
    for (CDataApplicationObject* pProgram : m_chosen)
        pProgram->CopyBackupList(target);
    return TRUE;
}

// Walks the rows in order, backs up the checked ones and collects them in m_chosen, then writes
// the data file. Without a list no data file is written. A cancel returns at once: m_chosen then
// holds the programs finished so far, and the data file is not written.
int CProgramsItem::Backup()
{
    m_chosen.clear();
    m_restored.clear();
    m_backupList.RemoveAll();
    if (m_pList == nullptr)
        return itemOk;
    CLogText* pReport = GetItemJobHost().GetReportLog();
    if (pReport != nullptr)
        pReport->AddLine("");
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        if (GetBackupManager().m_evCancel.IsSet())
            return itemAbortScan;
        CDataApplicationObject* pProgram = ProgramOfRow(*m_pList, nRow);
        if (pProgram == nullptr || m_pList->GetCheckState(nRow) != rowChecked)
            continue;
        int nResult = pProgram->BackupProgram(this);
        if (nResult == itemCancel || nResult == itemAbortScan)
            return nResult;
        m_chosen.push_back(pProgram);
    }
    if (pReport != nullptr)
        pReport->AddLine("");
    // Also with nothing chosen: a restore then finds an empty list, not a missing file.
    if (!SaveList(g_szProgramsDataFile, TRUE))
        LogPrintf("Failed to write the programs' data file %s", g_szProgramsDataFile);
    return itemOk;
}

int CProgramsItem::Backup(CString& strDataFile)
{
    int nResult = Backup();
    if (nResult == itemOk)
        strDataFile = m_strDataFile;
    return nResult;
}

// In restore mode, 1, the definitions come out of the backup, otherwise from the .zpc files. Both
// ways return 1 once loading was tried; another value is the result of a failed extraction, and
// the definitions are then empty.
int CProgramsItem::LoadPrograms()
{
    ClearData();
    if (GetMode() != 1) {
        LoadDefinitions();
        return 1;
    }
    CStringArray names;
    names.Add(g_szProgramsDataFile);
    CItemJobHost& host = GetItemJobHost();
    int nResult = host.ExtractItemForRestore(names, "");
    if (nResult != itemOk)
        return nResult;
    LoadList(host.ExtractBackupFileToTemp(g_szProgramsDataFile, nullptr, TRUE));
    return 1;
}

// Reads just the head of Main.zpc: format, version number and version text, in that order. On
// FALSE the out values may already be changed in part, while m_nFormat is set only after the whole
// head was read.
BOOL CProgramsItem::ReadMainZpcVersion(int& nVersion, CString& strVersion)
{
    CFile file;
    if (!file.Open(GetAppFilePath(CString(g_szDefinitionFolder) + "\\Main.zpc"), CFile::modeRead | CFile::shareDenyWrite)) {
        LogPrintf("Failed to create or open main script file");
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load, 4096);
        int nFormat = 0;
        ar >> nFormat >> nVersion >> strVersion;
        ar.Close();
        m_nFormat = nFormat;
    } catch (CException* e) {
        LogPrintf("Failed to create or open main script file : %s", (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    return TRUE;
}

// Replaces the definitions by those of the .zpc files that can be read; a file that cannot is
// logged and skipped. m_nFormat ends as that of the last file read, while the version comes from
// main.zpc only and keeps its old value without it.
BOOL CProgramsItem::LoadDefinitions()
{
    m_chosen.clear();
    m_restored.clear();
    m_definitions.RemoveAll();
    CStringArray files;
    ListFiles(GetAppFilePath(g_szDefinitionFolder), files, "*.zpc", TRUE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        CDataApplicationList list;
        if (!list.LoadZpcFile(files[i])) {
            LogPrintf("Failed to load definition file");
            continue;
        }
        m_nFormat = list.m_nFormat;
        CString strName = files[i].Mid(files[i].ReverseFind('\\') + 1);
        if (strName.CompareNoCase("main.zpc") == 0) {
            m_nVersion = list.m_nVersion;
            m_strVersion = list.m_strVersion;
        }
        for (int n = 0; n < list.GetCount(); ++n)
            m_definitions.Add(list.GetAt(n));
        // The objects now belong to m_definitions. The local list has to give up its ownership
        // before it goes out of scope, or it would delete the programs just added.
        list.m_definitions.SetOwnership(FALSE);
    }
    if (m_definitions.GetSize() == 0)
        return FALSE;
    for (int n = 0; n < GetDefinitionCount(); ++n)
        GetDefinition(n)->DetectInstallation();
    return TRUE;
}

int CProgramsItem::AppendRow(CDataApplicationObject& program, int nState)
{
    int nRow = m_pList->InsertItem(program.m_strName, nState == rowNotAvailable ? -1 : program.m_nIconIndex, nState + 1);
    if (nRow < 0)
        return nRow;
    m_pList->SetItemData(nRow, (DWORD_PTR)&program);
    m_pList->SetItemText(nRow, 1, program.m_strInstalledVersion);
    m_pList->SetItemText(nRow, 2, program.m_strCategory);
    if (nState != rowNotAvailable)
        m_pList->SetItemText(nRow, 3, program.m_strSubCategory);
    return nRow;
}

void CProgramsItem::FillBackupRows(BOOL bShowNotInstalled)
{
    std::vector<CDataApplicationObject*> notInstalled;
    for (int n = 0; n < GetDefinitionCount(); ++n) {
        CDataApplicationObject& program = *GetDefinition(n);
        if (!program.m_bInstalled) {
            if (bShowNotInstalled)
                notInstalled.push_back(&program);
            continue;
        }
        // Names are compared without case, so two definitions of one program share a row. If the
        // first has m_nVersionStatus 1 and the second 0, the second takes the row over; if the
        // first already has 0, it stays.
        int nSame = -1;
        for (int nRow = 0; nRow < m_pList->GetItemCount() && nSame < 0; ++nRow) {
            CDataApplicationObject* pListed = ProgramOfRow(*m_pList, nRow);
            if (pListed != nullptr && pListed->m_strName.CompareNoCase(program.m_strName) == 0)
                nSame = nRow;
        }
        if (nSame < 0) {
            AppendRow(program, rowUnchecked);
        } else if (ProgramOfRow(*m_pList, nSame)->m_nVersionStatus != 0 && program.m_nVersionStatus == 0) {
            // A definition that supports the installed version serves the row.
            m_pList->SetItemData(nSame, (DWORD_PTR)&program);
            m_pList->SetItemText(nSame, 1, program.m_strInstalledVersion);
        }
    }
    for (CDataApplicationObject* pProgram : notInstalled) {
        bool bListed = false;
        for (int nRow = 0; nRow < m_pList->GetItemCount() && !bListed; ++nRow) {
            CDataApplicationObject* pListed = ProgramOfRow(*m_pList, nRow);
            // Only fixed rows count here. A program installed by one definition and missing by
            // another of the same name shows twice: once to check, once fixed.
            bListed = m_pList->GetCheckState(nRow) == rowNotAvailable && pListed != nullptr &&
                      pListed->m_strName.CompareNoCase(pProgram->m_strName) == 0;
        }
        if (!bListed)
            AppendRow(*pProgram, rowNotAvailable);
    }
}

void CProgramsItem::CheckStoredSelection()
{
    CString strPath = GetProjectFolderPath(g_szProgramSelection);
    CFile file;
    if (!IsExistingFile(strPath) || !file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
        return;
    CStringArray names;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        names.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        LogPrintf("The program selection %s is not read : %s", (LPCSTR)strPath, (LPCSTR)TakeExceptionMessage(e));
        return;
    }
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        CDataApplicationObject* pProgram = ProgramOfRow(*m_pList, nRow);
        // A fixed row must stay unchecked, even when its name is in the stored selection.
        if (pProgram == nullptr || m_pList->GetCheckState(nRow) == rowNotAvailable)
            continue;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (pProgram->m_strName.CompareNoCase(names[i]) == 0)
                m_pList->SetCheckState(nRow, rowChecked);
        }
    }
}

// Makes one row for each definition, without joining equal names. With m_bPathMustExist the row is
// fixed unless the program is detected and its main file exists; the other programs can be checked
// without a look at this machine.
void CProgramsItem::FillRestoreRows()
{
    for (int n = 0; n < GetDefinitionCount(); ++n) {
        CDataApplicationObject& program = *GetDefinition(n);
        int nState = rowUnchecked;
        if (program.m_bPathMustExist)
            nState = program.DetectInstallation() && IsExistingFile(program.m_strMainFilePath) ? rowUnchecked
                                                                                                : rowNotAvailable;
        int nRow = m_pList->InsertItem(program.m_strName, kRestoreImage, nState + 1);
        if (nRow < 0)
            continue;
        m_pList->SetItemData(nRow, (DWORD_PTR)&program);
        m_pList->SetItemText(nRow, 1, program.m_strInstalledVersion);
    }
}

int CProgramsItem::FillProgramList(CCheckListRows* pList, BOOL bShowNotInstalled)
{
    // Set even when null: that detaches the page, and Backup, PrepareRestore and
    // SaveProgramSelection then have no rows to walk.
    m_pList = pList;
    if (m_pList == nullptr)
        return 0;
    // Comes before the count is tested, so that no row is left pointing to a definition already
    // deleted.
    m_pList->DeleteAllItems();
    if (GetDefinitionCount() == 0)
        return 0;
    if (GetMode() == 1) {
        FillRestoreRows();
        return 0;
    }
    FillBackupRows(bShowNotInstalled);
    CheckStoredSelection();
    return 0;
}

BOOL CProgramsItem::SaveProgramSelection()
{
    if (m_pList == nullptr)
        return TRUE;
    CStringArray names;
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        CDataApplicationObject* pProgram = ProgramOfRow(*m_pList, nRow);
        if (pProgram != nullptr && CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            names.Add(pProgram->m_strName);
    }
    CString strPath = GetProjectFolderPath(g_szProgramSelection);
    CString strFailed = "Failed to write the program selection " + strPath;
    return SaveDataFile(strPath, strFailed, [&names](CArchive& ar) { names.Serialize(ar); });
}

// Builds m_chosen from the checked rows; a program that fails is reported and left out. The
// position in m_chosen is the nProgram of the calls below: with A, B and C checked and B failing,
// A is 0 and C is 1. A cancel returns with the programs taken so far.
int CProgramsItem::PrepareRestore()
{
    m_chosen.clear();
    m_restored.clear();
    m_backupList.RemoveAll();
    m_restoreList.RemoveAll();
    if (m_pList == nullptr)
        return itemOk;
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        CDataApplicationObject* pProgram = ProgramOfRow(*m_pList, nRow);
        if (pProgram == nullptr || !CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            continue;
        int nResult = pProgram->RestoreProgram();
        if (nResult == itemCancel)
            return nResult;
        if (nResult != itemOk) {
            if (CLogText* pReport = GetItemJobHost().GetReportLog())
                pReport->Printf("%s %s", (LPCSTR)LoadText(IDS_PROGRAM_NOT_RESTORED), (LPCSTR)pProgram->m_strName);
            continue;
        }
        m_chosen.push_back(pProgram);
    }
    return itemOk;
}

CString CProgramsItem::GetRestoreProgramName(int nProgram)
{
    return nProgram >= 0 && nProgram < (int)m_chosen.size() ? m_chosen[nProgram]->m_strName : CString();
}

// The list stays with the program, so the pointer holds only until the definitions are deleted.
const CObArray* CProgramsItem::GetRestoreProgramList(int nProgram)
{
    return nProgram >= 0 && nProgram < (int)m_chosen.size() ? &m_chosen[nProgram]->m_restoreList : nullptr;
}

void CProgramsItem::GetRestoreProgramRoots(int nProgram, CString& strFolder, CString& strMainFile)
{
    strFolder.Empty();
    strMainFile.Empty();
    if (nProgram < 0 || nProgram >= (int)m_chosen.size())
        return;
    const CDataApplicationObject& program = *m_chosen[nProgram];
    strFolder = program.GetRestoreFolder();
    strMainFile = strFolder + "\\" + program.m_strMainFileName;
}

// A program found in C:\App and restored to D:\App, with the main file name app.exe, gets the main
// file path D:\App\app.exe. Folders that differ only in letter case count as the same, and nothing
// changes.
void CProgramsItem::PlaceAtRestoreFolder(CDataApplicationObject& program) const
{
    CString strFolder = program.GetRestoreFolder();
    if (strFolder.CompareNoCase(program.m_strInstallFolder) == 0)
        return;
    program.m_strInstallFolder = strFolder;
    program.m_strMainFilePath = strFolder + "\\" + program.m_strMainFileName;
}

// Needs the m_chosen of PrepareRestore and the program's files in place. The folder is set first,
// because the record written at the end stores the definition with it. A record that fails is only
// logged; the restore itself stands.
void CProgramsItem::FinishProgramRestore(int nProgram)
{
    if (nProgram < 0 || nProgram >= (int)m_chosen.size())
        return;
    CDataApplicationObject& program = *m_chosen[nProgram];
    PlaceAtRestoreFolder(program);
    program.CreateLinks();
    program.SetIniValues();
    program.RegisterServers();
    m_restored.push_back(&program);
    if (!RecordRestoredProgram(program))
        LogPrintf("Failed to record the restored program %s", (LPCSTR)program.m_strName);
}

BOOL CProgramsItem::ReadRestoredPrograms(COwnedObArray& programs)
{
    CString strPath = GetCurrentJob().GetRestoreInfoFile();
    if (!IsExistingFile(strPath))
        return TRUE;
    return LoadRecords(strPath, programs, RUNTIME_CLASS(CDataApplicationObject), g_szListReadFailed,
                       "The record of restored programs " + strPath + " is not read");
}

BOOL CProgramsItem::WriteRestoredPrograms(const COwnedObArray& programs)
{
    CString strPath = GetCurrentJob().GetRestoreInfoFile();
    return SaveDataFile(strPath, "Failed to create or open Previous installed program file", [&programs](CArchive& ar) {
        CObArray all;
        for (INT_PTR i = 0; i < programs.GetSize(); ++i)
            all.Add(programs[i]);
        all.Serialize(ar);
    });
}

BOOL CProgramsItem::RecordRestoredProgram(const CDataApplicationObject& program)
{
    // A record that does not read whole is left as it is: writing it again from what was read
    // would lose the programs after the damage.
    COwnedObArray programs;
    if (!ReadRestoredPrograms(programs))
        return FALSE;
    // Goes from the end: RemoveAt moves later entries down, and counting up would pass over one of
    // them.
    for (INT_PTR i = programs.GetSize() - 1; i >= 0; --i) {
        if (static_cast<CDataApplicationObject*>(programs[i])->m_strName.CompareNoCase(program.m_strName) == 0)
            programs.RemoveAt(i);
    }
    // The array owns its records: the program goes in for the write only.
    programs.Add(const_cast<CDataApplicationObject*>(&program));
    BOOL bWritten = WriteRestoredPrograms(programs);
    // The base class's RemoveAt takes the pointer out without deleting it. The program belongs to
    // m_definitions; left in here, it would be deleted with the local array.
    programs.CObArray::RemoveAt(programs.GetSize() - 1);
    return bWritten;
}

// Splits the path at the last backslash: C:\T\a.reg gives the folder C:\T and the file a.reg. A
// record with value names exports just those values. Without names ExportKeys takes over, where
// m_bIncludeSub picks the registry editor, and FALSE the item's own writer.
BOOL CProgramsItem::ExportKey(const CDataApp_Registry& record, LPCSTR pszFile)
{
    CString strPath = pszFile;
    int nSlash = strPath.ReverseFind('\\');
    CRegFileItem exporter(strPath.Mid(nSlash + 1), record.m_strKey, strPath.Left(nSlash));
    CString strWritten;
    if (record.m_valueNames.GetSize() > 0) {
        CStringArray names;
        names.Copy(record.m_valueNames);
        strWritten = exporter.ExportKeyValues(record.m_strKey, &names);
    } else {
        strWritten = exporter.ExportKeys(record.m_bIncludeSub, TRUE);
    }
    return !strWritten.IsEmpty();
}
