// CBackupManger: shutting Windows down after a job.
#include "engine/BackupManger.h"

#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/SystemActions.h"

namespace {

// The process's shutdown privilege, which the NT family asks for; a failure shows in the
// shutdown's own result.
void EnableShutdownPrivilege()
{
    HANDLE hToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken))
        return;
    TOKEN_PRIVILEGES privileges = {};
    if (::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        ::AdjustTokenPrivileges(hToken, FALSE, &privileges, 0, nullptr, nullptr);
    }
    ::CloseHandle(hToken);
}

}  // namespace

BOOL CBackupManger::ExitWindowsAll()
{
    LogPrintf("Enter ExitWindowsAll()");
    // Programs are asked to close and may save their work; only a program that no longer
    // answers is ended (Windows 9x knows no such choice: nothing is forced there).
    if (GetGlobals().m_bWin9x) {
        LogPrintf("Start Windows 9x ExitWindows Fuction");
        return CSystemActions::Current().ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF, 0);
    }
    LogPrintf("Start Windows NT ExitWindows Fuction");
    EnableShutdownPrivilege();
    return CSystemActions::Current().ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG,
                                                   SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED);
}
