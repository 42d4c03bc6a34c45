/*
 * Fills list-view controls with job names and builds the rows that pair each readable job with the
 * state of its backup. Names come from ListJobNames, so the hidden easy backup job does not
 * appear. The controls are emptied and refilled on each call, and loaded projects are handed over
 * to the caller's array only when their backup exists.
 */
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

void SelectRow(HWND hList, int nRow)
{
    LVITEMA item = {};
    // stateMask names the bits that the message may change; without it the values in state would
    // have no effect.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, (WPARAM)nRow, (LPARAM)&item);
}

// A job that cannot be read is left out of the list.
CProjectData* LoadJob(const CString& strName)
{
    // The caller owns the returned project. Both kinds of failure, FALSE and an exception, reach
    // the delete below and give NULL.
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
        // Row 0 is the new-job entry, so the job at index i stands in row i + 1.
        InsertRow(hList, i + 1, names[i]);
        // When no name matches, as for a job not saved yet, nSelect stays 0 and the new-job row is
        // selected.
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

void ListJobBackups(COwnedObArray& projects, std::vector<CJobBackupRow>& rows)
{
    CStringArray names;
    ListJobNames(names);
    rows.clear();
    for (int i = 0; i < names.GetSize(); i++) {
        CProjectData* pProject = LoadJob(names[i]);
        if (pProject == nullptr)
            continue;
        CJobBackupRow row;
        row.strName = names[i];
        row.strPath = pProject->m_strBackupPath;
        // For a volume set the path is looked up without its extension, and the row shows that
        // shortened path as well.
        if (pProject->m_nStorage == CProjectData::storageVolumeSet)
            row.strPath = RemoveExtension(row.strPath);
        if (PathExists(row.strPath)) {
            row.strStatus = LoadText(IDS_JOBLIST_BACKUP_FOUND);
            // The position in projects plus one, which leaves 0 free to mean no project: the first
            // one added to an empty array gets index 0 and is stored as 1. The array holds the
            // pointer from here on, so this branch must not delete it.
            row.nProject = (int)projects.Add(pProject) + 1;
        } else {
            row.strStatus = LoadText(IDS_JOBLIST_BACKUP_MISSING);
            row.nProject = 0;
            delete pProject;
        }
        rows.push_back(row);
    }
}
