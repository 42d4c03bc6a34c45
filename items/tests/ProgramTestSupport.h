// The Programs item around the tests' tiny program: a program folder whose Scrivo folder holds the
// definition files, a job whose backup goes to a folder of the test's choice, the manager with the
// item, the tiny program installed by its setup script, and the backup and restore runs as the
// pages drive them.
#pragma once

#include "engine/BackupManger.h"
#include "engine/DataApplicationObject.h"
#include "engine/tests/BackupRunSupport.h"
#include "items/ProgramsItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/RegistryExport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ProgramTest
{

extern const char kAppPathsKey[];    // below HKEY_LOCAL_MACHINE
extern const char kSettingsKey[];    // below HKEY_CURRENT_USER, backed up by the definition
extern const char kSettingsRoot[];   // the vendor key above it

// The target of a shortcut, read through the shell's own interface.
std::string ShortcutTarget(const std::string& path);
// Copies a file the test wrote (a gtest failure when it cannot).
void CopyInto(const std::string& from, const std::string& to);

// The tiny program installed into the folder (made by the caller) by its setup script: its files
// with a subfolder, an App Paths key with an empty "Path", a settings key and a configuration file
// in the application data naming its folder. RemoveTinyProgram takes away what is not in the folder.
void InstallTinyProgram(const std::string& folder);
void RemoveTinyProgram();

// Records the system actions, but the registry editor, which imports the restored registry files
// and is waited for, really runs.
class RegistryEditorRuns : public SystemActionsRecorder
{
public:
    BOOL RunAndWait(LPCSTR lpszCommandLine, DWORD* pdwExitCode) override
    {
        return m_real.RunAndWait(lpszCommandLine, pdwExitCode);
    }

private:
    CSystemActions m_real;
};

class ProgramsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Where the job's backup goes.
    virtual std::string BackupFolder() const { return m_dest.Path(); }

    // The tiny program installed into m_install.
    void Install() { InstallTinyProgram(m_install.Path()); }
    // The definitions loaded and listed, the tiny program's row ticked.
    void ChooseTiny();
    // The gathering of a job with the main items tree (Programs stands locked there: it is chosen
    // on its own page), the header files, then the backup run.
    void BackUp(EngineTest::JobRun& run);
    // The restore pages' steps: the backup opened, its programs listed and the one there ticked,
    // into another folder when one is given, then the restore run to its end.
    void Restore(const std::string& backup, const std::string& otherFolder);

    // The rows: name, state and the installed version column.
    std::vector<std::string> Rows() const;
    CDataApplicationObject* RowProgram(int nRow) const;

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    TempFolder m_program;
    TempFolder m_install;
    TempFolder m_dest;
    std::string m_configFolder;
    CString m_strOldModulePath;
    CProgramsItem m_item;
    ItemsTest::RecordedRows m_rows;
};

}  // namespace ProgramTest
