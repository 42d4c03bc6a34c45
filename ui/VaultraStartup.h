// CVaultraStartup: the start-up steps of the main program that live above the foundation: the
// engine reads the switches, the first-run and main dialogs run. Called on the user-interface
// thread by the application object.
#pragma once

#include "foundation/StartupParts.h"

class CVaultraStartup : public CStartupParts
{
public:
    void ParseCommandLine() override;
    bool IsUnattended() const override;
    void RunFirstRunDialog() override;
    void RunMainDialog(CWinApp& app) override;
    int GetExitCode() const override { return m_nExitCode; }

private:
    int m_nExitCode = 0;
};
