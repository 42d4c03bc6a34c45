#include "foundation/VaultraApp.h"

#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/StartArgument.h"
#include "foundation/StartupParts.h"
#include "mfc/CommonControls.h"
#include "mfc/PromptLayer.h"

#include <objbase.h>
#include <winsock.h>

namespace {

const char kResourceDll[] = "Pentra.dll";
const char kMissingResourceDll[] = "Error missing Reource file Pentra.dll\nPlease re-install the Application";
// In the program's own string table: the resource library is not loaded when it is needed.
const UINT kPreferencesFailedId = 102;

}

CVaultraApp::CVaultraApp(CStartupParts& parts)
    : m_hResourceDll(nullptr), m_parts(parts), m_bComStarted(FALSE), m_bSocketsStarted(FALSE),
      m_bSettingsLoaded(FALSE)
{
}

BOOL CVaultraApp::InitInstance()
{
    GetStartArgument().Take(m_lpCmdLine);
    if (!StartServices())
        return FALSE;

    CSettings& settings = GetGlobals().m_settings;
    m_bSettingsLoaded = settings.Load();
    if (!m_bSettingsLoaded) {
        CString strText;
        strText.LoadString(kPreferencesFailedId);
        CPromptLayer::MessageBox(strText);
        ::ExitProcess(0);
    }
    if (settings.m_nReg_Ext != 0)
        settings.RegisterFileType();
    GetGlobals().LoadProgramResources(m_hInstance);
    ::SetCurrentDirectoryA(settings.m_strModulePath);
    InitLogFile();

    // An unattended job must never wait for a person: its switches are read before any question
    // is asked, the one about a missing resource library included.
    ReadStartArgument();
    if (m_parts.IsUnattended()) {
        CPromptLayer::SetMode(CPromptLayer::modeUnattended);
        // No one watches an unattended job: its log is the record of what it did and why it
        // failed, so it is written, header first.
        GetRunLog().Enable(TRUE);
        WriteLogHeader();
    }
    m_parts.RemoveAbandonedTempFolders();
    m_parts.RemoveRestoreLeftovers();
    if (!LoadResourceLibrary()) {
        CPromptLayer::MessageBox(kMissingResourceDll);
        return FALSE;
    }
    if (settings.m_nRunT == 0)
        m_parts.RunFirstRunDialog();

    m_parts.RunMainDialog(*this);
    return FALSE;
}

BOOL CVaultraApp::StartServices()
{
    // The 3-D look and ActiveX hosting need nothing here: the system's dialogs have the one, and
    // the controls that need hosting bring their own.
    AfxInitCommonControls();
    m_bComStarted = SUCCEEDED(::CoInitialize(nullptr));
    WSADATA data;
    m_bSocketsStarted = ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
    return m_bSocketsStarted;
}

BOOL CVaultraApp::LoadResourceLibrary()
{
    m_hResourceDll = ::LoadLibraryA(kResourceDll);
    if (m_hResourceDll == nullptr)
        return FALSE;
    AfxSetResourceHandle(m_hResourceDll);
    return TRUE;
}

void CVaultraApp::ReadStartArgument()
{
    if (GetStartArgument().Resolve() == CStartArgument::kindSwitches)
        m_parts.ParseCommandLine();
}

int CVaultraApp::ExitInstance()
{
    if (m_bComStarted) {
        ::CoUninitialize();
        m_bComStarted = FALSE;
    }
    m_parts.CleanupTempFolder();
    // Preferences never read stay as they are: saving the defaults would replace the user's.
    if (m_bSettingsLoaded) {
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nRunT++;
        settings.Save();
    }

    if (m_hResourceDll != nullptr) {
        AfxSetResourceHandle(m_hInstance);
        ::FreeLibrary(m_hResourceDll);
        m_hResourceDll = nullptr;
    }
    if (m_bSocketsStarted) {
        ::WSACleanup();
        m_bSocketsStarted = FALSE;
    }
    CWinApp::ExitInstance();
    // The program runs no message loop of its own, so the last message its dialogs handled says
    // nothing of the run: the result is the main dialog's (0 unless a job failed).
    return m_parts.GetExitCode();
}
