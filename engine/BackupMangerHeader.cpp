// CBackupManger: the project header (maindata.ini) and the selection tree (treeobj.zdat) that
// every backup carries, written before the run and read back from an opened backup.
#include "engine/BackupManger.h"

#include "classlib/IniFile.h"
#include "engine/BackupTreeItem.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/OwnedArrayStream.h"
#include "engine/ReportLines.h"
#include "foundation/PathParts.h"
#include "foundation/RunLog.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"
#include "resources/ResourceIds.h"

namespace {

const char g_szMainDataIni[] = "maindata.ini";
const char g_szTreeObjFile[] = "treeobj.zdat";
const char g_szMainSection[] = "Main";

// A record names an item's data file in the backup: a plain file name. Anything else (a folder,
// a drive, "..") does not come from a backup this program wrote.
BOOL IsPlainFileName(const CString& strName)
{
    return !strName.IsEmpty() && strName.FindOneOf("\\/:") < 0 && strName != "." && strName != "..";
}

}  // namespace

int CBackupManger::AddCatalogFile(LPCSTR pszPath)
{
    CFileStatus status;
    int nResult = CheckReadable(pszPath, status, FALSE);
    if (nResult == itemOk)
        AppendFileRecord(pszPath, status);
    return nResult;
}

int CBackupManger::WriteProjectHeaderFiles()
{
    CCurrentJob& project = GetCurrentJob();
    CString strIni = project.GetTempSubPath(g_szMainDataIni);
    CString strTree = project.GetTempSubPath(g_szTreeObjFile);
    CIniFile ini;
    ini.SetPath(strIni);
    ini.Reset();
    ini.SetValue(g_szMainSection, "ProjectName", project.GetName(), true);
    ini.SetValue(g_szMainSection, "ProjectDescription", project.GetDescription(), true);
    ini.SetValue(g_szMainSection, "ProjectDate", project.GetProjectDate(), true);
    ini.SetValue(g_szMainSection, "ProjectTime", project.GetProjectTime(), true);
    // A backup whose header is missing or cut cannot be shown or restored as what it is.
    if (!ini.WriteFile()) {
        LogPrintf("Failed to write %s", (LPCSTR)strIni);
        AddLabelledLine(m_report, IDS_HEADER_WRITE_FAILED, strIni);
        return 0;
    }
    if (AddCatalogFile(strIni) != itemOk)
        return 0;

    if (!SaveDataFile(strTree, g_szTreeObjOpenFailed,
                      [this](CArchive& ar) { SerializeOwnedArray(ar, m_treeItems, RUNTIME_CLASS(CBackupTreeItem)); })) {
        AddLabelledLine(m_report, IDS_HEADER_WRITE_FAILED, strTree);
        return 0;
    }
    return AddCatalogFile(strTree) == itemOk ? 1 : 0;
}

int CBackupManger::ReadProjectHeaderFiles()
{
    m_treeItems.RemoveAll();
    m_strBackupName.Empty();
    CIniFile ini;
    ini.SetPath(ExtractBackupFileToTemp(g_szMainDataIni, nullptr, TRUE));
    if (ini.ReadFile())
        m_strBackupName = ini.GetValue(g_szMainSection, "ProjectName");

    CString strTree = ExtractBackupFileToTemp(g_szTreeObjFile, nullptr, TRUE);
    CFile file;
    if (strTree.IsEmpty() || !OpenDataFile(file, strTree, FALSE, g_szTreeObjOpenFailed))
        return 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        SerializeOwnedArray(ar, m_treeItems, RUNTIME_CLASS(CBackupTreeItem));
        ar.Close();
        for (INT_PTR i = 0; i < m_treeItems.GetSize(); ++i) {
            if (!IsPlainFileName(static_cast<CBackupTreeItem*>(m_treeItems[i])->m_strName))
                AfxThrowArchiveException(CArchiveException::genericException, strTree);
        }
    } catch (CException* e) {
        // A selection tree that does not read whole is not shown at all: half of it would offer
        // the wrong contents, and a name that is no file name would lead the restore elsewhere.
        LogPrintf("The selection tree of the backup is refused : %s", (LPCSTR)TakeExceptionMessage(e));
        m_treeItems.RemoveAll();
    }
    return 0;
}

int CBackupManger::LoadVolumeSetCatalog(LPCSTR pszFolder)
{
    return LoadVolumeSetCatalog(m_catalog, pszFolder);
}

int CBackupManger::LoadVolumeSetCatalog(CCDTOCItemManager& catalog, LPCSTR pszFolder)
{
    catalog.Reset();
    // A name map that is not the volumes' own (damaged, or left by another run of the set) would
    // send names to other entries: the files of an update to the wrong copies.
    if (!catalog.LoadIndex(pszFolder) || !catalog.LoadNameIndex(pszFolder) || !catalog.NameMapFitsVolumes()) {
        LogPrintf("The catalog of the volume set in %s is missing or damaged", pszFolder);
        catalog.Reset();
        return 0;
    }
    catalog.LoadCrcIndex(pszFolder);
    return 1;
}
