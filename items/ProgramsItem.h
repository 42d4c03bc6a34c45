// CProgramsItem: the backup item of installed programs. For a backup it loads the compiled
// program definitions of the Scrivo folder, finds which programs are installed and lists them on
// the Programs page; it backs up every checked program through its definition and stores the
// chosen definitions in its data file myapp.zdat. It is the manager's programs collector and the
// exporter of the programs' registry records (through the .reg file engine).
//
// Called on the thread that prepares the job (the page's thread).
#pragma once

#include "engine/BackupManger.h"
#include "engine/ProgramKeyExporter.h"

#include <vector>

class CCheckListRows;
class CDataApplicationObject;

class CProgramsItem : public CBackupItem, public CProgramsCollector, public CProgramKeyExporter
{
public:
    CProgramsItem();
    ~CProgramsItem() override;

    // ---- The item base ----
    // The records of every chosen program.
    int GetCount() override;
    // Deletes the definitions; the chosen and restored lists are emptied.
    void ClearData() override;
    // The base's, then the chosen and restored lists and both lists of the base. 0.
    int Reset() override;
    // The chosen programs (an object array of definitions, with the folders found here) into the
    // file of that name in the job's temporary folder; its own record goes first in this item's
    // list or the manager's. FALSE when it cannot be written.
    BOOL SaveList(LPCSTR pszFileName, BOOL bToManager) override;
    // The definitions stored in the file, appended to the definitions. FALSE when it cannot be read
    // whole (nothing of it is kept).
    BOOL LoadList(LPCSTR pszPath) override;
    LONGLONG GetBackupSize() override;
    LONGLONG GetRestoreSize() override;

    // ---- The manager's collector ----
    int GetProgramCount() override { return (int)m_chosen.size(); }
    BOOL CollectFiles(COwnedObArray& target) override;
    // Backs up every checked program of the list; the chosen programs go into myapp.zdat (also
    // when none is checked). 0, 7 or 12.
    int Backup() override;
    int Backup(CString& strDataFile) override;
    int LoadPrograms() override;
    BOOL ReadMainZpcVersion(int& nVersion, CString& strVersion) override;

    // ---- Restore ----
    // Every checked program of the list gets its restore list (RestoreProgram); they are the
    // programs the restore run restores, in list order. 0, or 7 when one was cancelled; a program
    // whose list cannot be read is left out with a report line.
    int PrepareRestore() override;
    int GetRestoreProgramCount() override { return (int)m_chosen.size(); }
    CString GetRestoreProgramName(int nProgram) override;
    const CObArray* GetRestoreProgramList(int nProgram) override;
    void GetRestoreProgramRoots(int nProgram, CString& strFolder, CString& strMainFile) override;
    // After the restore run wrote a program's files (restore worker): its shortcuts, INI values
    // and components, then it is recorded in restored.dat, naming where it went.
    void FinishProgramRestore(int nProgram) override;
    // The programs of restored.dat (a new list the caller owns, empty when there is none).
    // FALSE (nothing appended) when the file is there but does not read whole.
    static BOOL ReadRestoredPrograms(COwnedObArray& programs);
    // Replaces restored.dat by the programs, through a new file that then takes the old one's
    // place. FALSE when it cannot be written.
    static BOOL WriteRestoredPrograms(const COwnedObArray& programs);

    // ---- The .reg file engine for the programs ----
    BOOL ExportKey(const CDataApp_Registry& record, LPCSTR pszFile) override;

    // Loads the definitions of every .zpc file of the Scrivo folder and finds their programs;
    // FALSE when none was read. Main.zpc gives the item's version.
    BOOL LoadDefinitions();
    // Fills the page's list: backup mode, the installed programs (one row per name, a supported
    // version preferred), then with bShowNotInstalled the others, fixed; the names of
    // programs.xsel are checked. Restore mode: the definitions of the backup. Always 0.
    int FillProgramList(CCheckListRows* pList, BOOL bShowNotInstalled);
    // The names of the checked rows into programs.xsel in the job's folder; an empty list when
    // none is checked, so that unchecked programs stay unchecked. FALSE when it cannot be written.
    BOOL SaveProgramSelection();
    BOOL SaveSelection() override { return SaveProgramSelection(); }

    int GetDefinitionCount() const { return (int)m_definitions.GetSize(); }
    CDataApplicationObject* GetDefinition(int nIndex) const;

    CCheckListRows* m_pList = nullptr;   // the page's list; nothing is listed or backed up without
    int m_nFormat = -1;
    int m_nVersion = 0;
    CString m_strVersion;

private:
    void FillBackupRows(BOOL bShowNotInstalled);
    void FillRestoreRows();
    void CheckStoredSelection();
    int AppendRow(CDataApplicationObject& program, int nState);
    // The program as restored on this machine: its folder and main file where it went.
    void PlaceAtRestoreFolder(CDataApplicationObject& program) const;
    // restored.dat with the program added (an older entry of its name replaced). FALSE when it
    // cannot be written, or when the file there does not read whole (it is kept then).
    BOOL RecordRestoredProgram(const CDataApplicationObject& program);

    COwnedObArray m_definitions;                       // of CDataApplicationObject, owned
    std::vector<CDataApplicationObject*> m_chosen;     // into m_definitions
    std::vector<CDataApplicationObject*> m_restored;   // into m_definitions
};
