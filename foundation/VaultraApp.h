// CVaultraApp: the application object of the main program. The whole start-up runs in
// InitInstance, which ends with the main dialog and returns FALSE: the program ends when the main
// dialog closes, after ExitInstance has removed the temporary folder, counted the run and saved
// the preferences.
#pragma once

#include "mfc/WinApp.h"

class CStartupParts;

class CVaultraApp : public CWinApp
{
public:
    explicit CVaultraApp(CStartupParts& parts);

    // Always FALSE.
    BOOL InitInstance() override;
    int ExitInstance() override;

    HINSTANCE m_hResourceDll;   // the UI resource library Pentra; NULL until loaded

private:
    // Sockets and COM for this thread, common controls; FALSE when sockets cannot start.
    BOOL StartServices();
    BOOL LoadResourceLibrary();
    // The argument names a backup to open, or the command line is read as switches.
    void ReadStartArgument();

    CStartupParts& m_parts;
    BOOL m_bComStarted;
    BOOL m_bSocketsStarted;
    BOOL m_bSettingsLoaded;
};
