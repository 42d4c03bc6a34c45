// CVaultraStartup: the start-up steps of the main program that live above the foundation: the
// engine reads the switches, the first-run and main dialogs run, the job's temporary folders go. Called on the user-interface
// thread by the application object.
#pragma once

#include "foundation/StartupParts.h"

class CDiscServices;

class CVaultraStartup : public CStartupParts
{
public:
    void ParseCommandLine() override;
    bool IsUnattended() const override;
    void RunFirstRunDialog() override;
    void RunMainDialog(CWinApp& app) override;
    int GetExitCode() const override { return m_nExitCode; }
    void RemoveAbandonedTempFolders() override;
    void RemoveRestoreLeftovers() override;
    void CleanupTempFolder() override;
    // The disc writing services the engine gets while the main dialog runs (NULL: none); not
    // owned. Set before the start-up.
    void SetDiscServices(CDiscServices* pServices) { m_pDiscServices = pServices; }

private:
    int m_nExitCode = 0;
    CDiscServices* m_pDiscServices = nullptr;
};
