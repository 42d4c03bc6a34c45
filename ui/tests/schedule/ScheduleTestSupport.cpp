/*
 * Brackets a schedule test with the same clean-up at both ends: the constructor removes leftovers
 * before it swaps the two module paths in the global settings, and the destructor puts the paths
 * back, cleans again and closes COM last. The static helpers work on the key named by the global
 * settings at the moment of the call, so they can be used without an instance.
 */
#include "ui/tests/schedule/ScheduleTestSupport.h"

#include "foundation/Globals.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/RegistryExport.h"
#include "mfc/testkit/TestFiles.h"
#include "transfer/TaskJob.h"
#include "ui/wizard/Schedule.h"

#include <objbase.h>

ScheduleScope::ScheduleScope(std::vector<std::string> names) : m_names(std::move(names))
{
    ::CoInitialize(nullptr);
    DeleteWorkItems();
    DeleteScheduleKey();
    CSettings& settings = GetGlobals().m_settings;
    m_strOldExe = settings.m_strModuleExePath;
    m_strOldFolder = settings.m_strModulePath;
    settings.m_strModuleExePath = m_program.c_str();
    settings.m_strModulePath = m_folder.c_str();
    // The record keeps the trigger kind and start time an earlier dialog of the run left: each
    // test starts from a new run's.
    GetSchedule() = CSchedule();
}

ScheduleScope::~ScheduleScope()
{
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strModuleExePath = m_strOldExe;
    settings.m_strModulePath = m_strOldFolder;
    DeleteScheduleKey();
    DeleteWorkItems();
    ::CoUninitialize();
}

void ScheduleScope::DeleteScheduleKey()
{
    ::RegDeleteKeyA(HKEY_CURRENT_USER, GetGlobals().m_settings.m_strScheduleKey);
}

bool ScheduleScope::ScheduleKeyExists()
{
    // Every failure to open counts as absent, a refused access as well as a missing key.
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, GetGlobals().m_settings.m_strScheduleKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

std::string ScheduleScope::ExportScheduleKey()
{
    TempFolder scratch;
    const std::string reg = scratch.Path() + "\\schedule.reg";
    if (!ExportRegistryKey("HKCU\\" + std::string((LPCSTR)GetGlobals().m_settings.m_strScheduleKey), reg))
        return std::string();
    // The file is read into the result before scratch goes out of scope.
    return RegFileText(ReadWholeFile(reg));
}

std::string ScheduleScope::TasksFile(const std::string& name)
{
    return std::string((LPCSTR)CSchedule::GetTasksFolder()) + "\\" + name;
}

void ScheduleScope::DeleteWorkItems()
{
    // Results are ignored, so a name without a work item passes. With the name "Nightly", the job
    // "Nightly" is deleted first, then the file Nightly.job in the tasks folder.
    for (const std::string& name : m_names) {
        CTaskJob job;
        job.Delete(name.c_str());
        ::DeleteFileA(TasksFile(name + ".job").c_str());
    }
}
