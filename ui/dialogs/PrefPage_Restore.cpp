/*
 * Copies the restore options into members when the page is built, ties them to the controls, and
 * writes them back in Apply, so the settings keep their old values until then. It adds no checks
 * of its own.
 */
#include "ui/dialogs/PrefPage_Restore.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

CPrefPage_Restore::CPrefPage_Restore(CWnd* pParent) : CPrefPage(IDD_PREF_RESTORE, IDS_PREFS_RESTORE, pParent)
{
    const CSettings& settings = GetGlobals().m_settings;
    m_nRenamePst = CheckOf(settings.m_nR_O2_Rename);
    m_nRenameOutlookExpress = CheckOf(settings.m_nP_OERENAME);
    m_nSaveAddressBook = CheckOf(settings.m_nR_Wab_Save);
    m_nShowLog = CheckOf(settings.m_nP_ShowLog_R);
    m_nExisting = ChoiceOrDefault(settings.m_nResFileType, kExistingChoices, &CSettings::m_nResFileType);
}

void CPrefPage_Restore::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RESTORE_RENAME_PST, m_nRenamePst);
    DDX_Check(pDX, IDC_RESTORE_RENAME_OE, m_nRenameOutlookExpress);
    DDX_Check(pDX, IDC_RESTORE_SAVE_WAB, m_nSaveAddressBook);
    DDX_Check(pDX, IDC_RESTORE_SHOW_LOG, m_nShowLog);
    // The value is the position of the chosen button in its group, counted from 0, so the buttons
    // must stand in the order given at kExistingChoices: 2 is always replace.
    DDX_Radio(pDX, IDC_RESTORE_KEEP_EXISTING, m_nExisting);
}

void CPrefPage_Restore::Apply()
{
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nR_O2_Rename = m_nRenamePst;
    settings.m_nP_OERENAME = m_nRenameOutlookExpress;
    settings.m_nR_Wab_Save = m_nSaveAddressBook;
    settings.m_nP_ShowLog_R = m_nShowLog;
    settings.m_nResFileType = m_nExisting;
}
