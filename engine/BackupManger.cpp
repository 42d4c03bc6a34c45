#include "engine/BackupManger.h"

#include "foundation/AppCommandLine.h"
#include "foundation/RunLog.h"

namespace {

// The switches that set or clear one flag, in the order they are compared.
struct FlagSwitch
{
    LPCSTR pszName;
    BOOL RunOptions::*pFlag;
    BOOL bValue;
};
const FlagSwitch kFlagSwitches[] = {
    {"e", &RunOptions::bUnattended, TRUE},
    {"sc", &RunOptions::bSC, TRUE},
    {"s", &RunOptions::bS, TRUE},
    {"quick", &RunOptions::bQuick, TRUE},
    {"noexit", &RunOptions::bExitAfterJob, FALSE},
    {"showlogfile", &RunOptions::bShowReport, TRUE},
    {"novalidate", &RunOptions::bValidate, FALSE},
    {"nocd", &RunOptions::bDiscPrompts, FALSE},
};

void ApplySwitch(const CString& strName, const CString& strValue, RunOptions& options)
{
    if (strName.CompareNoCase("job") == 0) {
        options.strJobName = strValue;
        return;
    }
    for (const FlagSwitch& flag : kFlagSwitches) {
        if (strName.CompareNoCase(flag.pszName) == 0) {
            options.*flag.pFlag = flag.bValue;
            return;
        }
    }
}

}  // namespace

int CBackupManger::ParseCommandLine()
{
    CAppCommandLine commandLine;
    return ParseCommandLine(commandLine, GetRunOptions());
}

int CBackupManger::ParseCommandLine(CAppCommandLine& commandLine, RunOptions& options)
{
    LogPrintf("Enter CBackupManger::ParseCommandLine");
    LogPrintf("Command line : %s", (LPCSTR)commandLine.GetFullCommandLine());
    // -e, -s and the job name are only ever set: they keep what they hold.
    options.bQuick = FALSE;
    options.bExitAfterJob = TRUE;
    options.bShowReport = FALSE;
    options.bValidate = TRUE;
    options.bSC = FALSE;
    options.bDiscPrompts = TRUE;

    CString strName, strValue;
    for (BOOL bMore = commandLine.GetFirstSwitch(strName, strValue); bMore;
         bMore = commandLine.GetNextSwitch(strName, strValue)) {
        if (!strName.IsEmpty())
            ApplySwitch(strName, strValue, options);
    }
    return 1;
}

CBackupManger& GetBackupManager()
{
    static CBackupManger s_manager;
    return s_manager;
}
