#include "extractor/VaultrexApp.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/RestoreJournal.h"
#include "extractor/ExtractDlg.h"
#include "extractor/VaultrexDlg.h"
#include "extractor/VaultrexOutlookItem.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/CommonControls.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "transfer/ResourceText.h"
#include "extractor/VaultrexPageSet.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/wizard/ProgramServices.h"

#include <objbase.h>

namespace {

// This program's form of the Outlook item.
CVaultrexOutlookItem g_outlook;
// The items, identities, registry files and drives behind the engine, which asks its questions
// (the backup's password among them) in this program's windows.
CProgramServices g_services;
// The restore wizard of the main dialog.
CVaultrexPageSet g_pageSet;

}  // namespace

CVaultrexApp::CVaultrexApp() : m_bComStarted(FALSE)
{
}

void CVaultrexApp::ResetSettings()
{
    CSettings& settings = GetGlobals().m_settings;
    settings.ResetToDefaults();
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    CString strFolder = szPath;
    int nSlash = strFolder.ReverseFind('\\');
    if (nSlash > 0)
        strFolder = strFolder.Left(nSlash);
    settings.m_strModulePath = strFolder;
    // The program's own file carries every resource, the report template and HTML pages too.
    GetGlobals().m_strResourceDllPath = szPath;
    CHtmlPageSource::SetModule(szPath);
}

BOOL CVaultrexApp::InitInstance()
{
    AfxInitCommonControls();
    m_bComStarted = SUCCEEDED(::CoInitialize(nullptr));
    ResetSettings();
    CPromptLayer::SetDefaultCaption("Zelvo Self-extractor");
    CProgramServices::Setup setup;
    setup.pOutlook = &g_outlook;
    // Nothing here builds, uploads or mails a backup.
    setup.bPostJobServices = FALSE;
    g_services.Install(setup);
    CRestorePageSet::Install(&g_pageSet);

    // Folders of runs that were killed go now; those of copies still running stay.
    CRunFolder::SweepAbandoned(CRunFolder::Base());
    // And the files that restores ended from outside left half written, of this program or the
    // main one.
    CRestoreJournal::RemoveLeftovers(CCurrentJob::GetRestoreInfoFolder());
    if (!m_runFolder.Acquire()) {
        CPromptLayer::MessageBox(ResourceText(IDS_VAULTREX_NO_TEMP_FOLDER), nullptr, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The engine's working files (the catalog of the backup opened) go inside the run's folder
    // too, so that they leave with it, also after a run that was killed.
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nTempType = 1;
    settings.m_strTempLevel = m_runFolder.GetPath() + "\\Work";

    CExtractDlg extract(m_runFolder);
    m_pMainWnd = &extract;
    INT_PTR nResult = extract.DoModal();
    m_pMainWnd = nullptr;
    if (nResult != IDOK)
        return FALSE;

    CVaultrexDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CVaultrexApp::ExitInstance()
{
    CRestorePageSet::Install(nullptr);
    g_services.Uninstall();
    // The backup stays open for the restore until now; an open file could not be removed.
    GetBackupManager().CloseArchive();
    GetCurrentJob().CleanupBackupTempDir();
    UnloadFallbackShellFolderLibrary();
    m_runFolder.Release();
    if (m_bComStarted)
        ::CoUninitialize();
    return CWinApp::ExitInstance();
}
