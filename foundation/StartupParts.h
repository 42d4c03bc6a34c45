// CStartupParts: the steps of the program's start-up that belong to the layers above the
// foundation (the engine's command line, the windows). The program hands them to its application
// object; tests hand their own.
#pragma once

class CWinApp;

class CStartupParts
{
public:
    virtual ~CStartupParts() = default;

    // Reads the process's command line as switches into the run options. Called only when the
    // start argument names nothing on disk.
    virtual void ParseCommandLine() = 0;
    // Whether the switches ask for a run without a person (-e): the questions are then answered
    // without asking, the first-run dialog's included.
    virtual bool IsUnattended() const = 0;
    // The first-run dialog, modal; its result is not used.
    virtual void RunFirstRunDialog() = 0;
    // Builds the main dialog, makes it app's main window, runs it modally and destroys it.
    virtual void RunMainDialog(CWinApp& app) = 0;
    // The program's exit code once the main dialog ended: 0, or the code of a job the command
    // line ran that failed.
    virtual int GetExitCode() const { return 0; }
    // Removes what runs of the program that were killed left in the temporary folders, and keeps
    // the list of this run's own from now on. Called once the preferences are loaded.
    virtual void RemoveAbandonedTempFolders() {}
    // Removes the files that restores ended from outside left half written.
    virtual void RemoveRestoreLeftovers() {}
    // Removes the program's temporary working folder at the end of the run.
    virtual void CleanupTempFolder() {}
};
