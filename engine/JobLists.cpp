#include "engine/JobLists.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "foundation/OwnedObArray.h"
#include "mfc/Exception.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

namespace {

int InsertRow(HWND hList, int nRow, LPCSTR pszText)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nRow;
    item.pszText = const_cast<LPSTR>(pszText);
    return (int)::SendMessageA(hList, LVM_INSERTITEMA, 0, (LPARAM)&item);
}

void SetCell(HWND hList, int nRow, int nColumn, LPCSTR pszText)
{
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = const_cast<LPSTR>(pszText);
    ::SendMessageA(hList, LVM_SETITEMTEXTA, (WPARAM)nRow, (LPARAM)&item);
}

void SetRowData(HWND hList, int nRow, LPARAM nData)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nRow;
    item.lParam = nData;
    ::SendMessageA(hList, LVM_SETITEMA, 0, (LPARAM)&item);
}

void SelectRow(HWND hList, int nRow)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, (WPARAM)nRow, (LPARAM)&item);
}

// A job that cannot be read is left out of the list.
CProjectData* LoadJob(const CString& strName)
{
    CProjectData* pProject = new CProjectData;
    try {
        if (pProject->Load(GetAppDataProductFolder(strName)))
            return pProject;
    } catch (CException* e) {
        e->Delete();
    }
    delete pProject;
    return nullptr;
}

}  // namespace

void FillProjectListControl(HWND hList)
{
    CStringArray names;
    ListJobNames(names);
    ::SendMessageA(hList, LVM_DELETEALLITEMS, 0, 0);
    InsertRow(hList, 0, LoadText(IDS_JOBLIST_NEW_JOB));
    int nSelect = 0;
    for (int i = 0; i < names.GetSize(); i++) {
        InsertRow(hList, i + 1, names[i]);
        if (names[i] == GetCurrentJob().m_strName)
            nSelect = i + 1;
    }
    SelectRow(hList, nSelect);
}

void FillJobNameList(HWND hList)
{
    CStringArray names;
    ListJobNames(names);
    ::SendMessageA(hList, LVM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < names.GetSize(); i++)
        InsertRow(hList, i, names[i]);
}

void FillJobManagerList(HWND hList, COwnedObArray& projects)
{
    CStringArray names;
    ListJobNames(names);
    ::SendMessageA(hList, LVM_DELETEALLITEMS, 0, 0);
    int nRow = 0;
    for (int i = 0; i < names.GetSize(); i++) {
        CProjectData* pProject = LoadJob(names[i]);
        if (pProject == nullptr)
            continue;
        CString strBackup = pProject->m_strBackupPath;
        if (pProject->m_nStorage == CProjectData::storageVolumeSet)
            strBackup = RemoveExtension(strBackup);
        nRow = InsertRow(hList, nRow, names[i]) + 1;
        SetCell(hList, nRow - 1, 2, strBackup);
        if (PathExists(strBackup)) {
            SetCell(hList, nRow - 1, 1, LoadText(IDS_JOBLIST_BACKUP_FOUND));
            SetRowData(hList, nRow - 1, (LPARAM)projects.Add(pProject) + 1);
        } else {
            SetCell(hList, nRow - 1, 1, LoadText(IDS_JOBLIST_BACKUP_MISSING));
            delete pProject;
        }
    }
}
