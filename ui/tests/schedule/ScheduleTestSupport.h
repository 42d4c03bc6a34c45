// What the schedule tests share: COM on the test's thread, the program's paths as a scheduled job
// names them, the Schedule key removed before and after, the program's schedule record as a new
// run's, and the work items the test names deleted before and after.
#pragma once

#include "mfc/String.h"

#include <string>
#include <vector>

class ScheduleScope
{
public:
    explicit ScheduleScope(std::vector<std::string> names);
    ~ScheduleScope();
    ScheduleScope(const ScheduleScope&) = delete;
    ScheduleScope& operator=(const ScheduleScope&) = delete;

    static void DeleteScheduleKey();
    static bool ScheduleKeyExists();
    // The Schedule key as `reg export` writes it, in the ANSI code page; empty when it fails.
    static std::string ExportScheduleKey();
    static std::string TasksFile(const std::string& name);

    const std::string m_program = "C:\\Program Files\\Zelvo\\Vaultra.exe";
    const std::string m_folder = "C:\\Program Files\\Zelvo";

private:
    void DeleteWorkItems();

    std::vector<std::string> m_names;
    CString m_strOldExe;
    CString m_strOldFolder;
};
