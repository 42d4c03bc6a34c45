// CVaultrexApp: the application object of the restore program. InitInstance runs the whole
// program: the run's temporary folder, the extraction dialog, then the main restore dialog; it
// returns FALSE, so the program ends when they have closed and ExitInstance removes the folder.
// The program takes no command line and keeps no settings.
#pragma once

#include "extractor/RunFolder.h"
#include "mfc/WinApp.h"

class CVaultrexApp : public CWinApp
{
public:
    CVaultrexApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    // The preferences' defaults, with this program's folder; nothing is read from the registry.
    void ResetSettings();

    CRunFolder m_runFolder;
    BOOL m_bComStarted;
};
