// CBackupManger: the backup engine, one object per process. For now it reads the program's
// command line into the run options.
#pragma once

#include "engine/RunOptions.h"

class CAppCommandLine;

class CBackupManger
{
public:
    CBackupManger() = default;
    CBackupManger(const CBackupManger&) = delete;
    CBackupManger& operator=(const CBackupManger&) = delete;

    // This process's command line into this process's run options. Always 1.
    int ParseCommandLine();
    // Sets the defaults of the options the switches may clear, then applies every switch in order
    // ("/" or "-", any case); unknown switches are ignored and the last -job wins. Always 1.
    int ParseCommandLine(CAppCommandLine& commandLine, RunOptions& options);
};

// The backup manager of this process.
CBackupManger& GetBackupManager();
