/*
 * Holds six preferences as members from construction until Apply writes them back, so the settings
 * stay unchanged if Apply is not called. Apply does not read the controls itself: it stores what
 * the last data exchange left in the members, which is why CheckValues has to run before it.
 */
#include "ui/dialogs/PrefPage_Backup.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/ComboItems.h"

CPrefPage_Backup::CPrefPage_Backup(CWnd* pParent) : CPrefPage(IDD_PREF_BACKUP, IDS_PREFS_BACKUP, pParent)
{
    const CSettings& settings = GetGlobals().m_settings;
    // Ten levels make 0 to 9 valid; a stored 10 would point past the last line and is replaced by
    // the default.
    m_nCompression = ChoiceOrDefault(settings.m_nComLevel, kCompressionLevels, &CSettings::m_nComLevel);
    m_nVerify = ChoiceOrDefault(settings.m_nVerifyT, kVerifyChoices, &CSettings::m_nVerifyT);
    // A stored 5 becomes 1 here, and 1 is what Apply writes back.
    m_nShowLog = CheckOf(settings.m_nP_ShowBackupLog);
    m_nShowHidden = CheckOf(settings.m_nShowHiddenFolders);
    m_nOutlookExpressOpen = CheckOf(settings.m_nQOXWithoutClose);
    m_nOutlookOpen = CheckOf(settings.m_nBOLWithoutClose);
}

void CPrefPage_Backup::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    // The combo's index is itself the stored level, so the lines of the string resource must stay
    // in the order of the levels.
    DDX_CBIndex(pDX, IDC_BACKUP_COMPRESSION, m_nCompression);
    // The exchange is given the first button of the group and counts from there, so the buttons'
    // order defines the stored value.
    DDX_Radio(pDX, IDC_BACKUP_VERIFY_ALWAYS, m_nVerify);
    DDX_Check(pDX, IDC_BACKUP_SHOW_LOG, m_nShowLog);
    DDX_Check(pDX, IDC_BACKUP_HIDDEN_FOLDERS, m_nShowHidden);
    DDX_Check(pDX, IDC_BACKUP_OE_OPEN, m_nOutlookExpressOpen);
    DDX_Check(pDX, IDC_BACKUP_OUTLOOK_OPEN, m_nOutlookOpen);
}

BOOL CPrefPage_Backup::OnInitDialog()
{
    // The list is filled before the base shows the members in the controls.
    FillComboFromString(::GetDlgItem(m_hWnd, IDC_BACKUP_COMPRESSION), IDS_BACKUP_COMPRESSION_LEVELS);
    return CPrefPage::OnInitDialog();
}

void CPrefPage_Backup::Apply()
{
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nComLevel = m_nCompression;
    settings.m_nVerifyT = m_nVerify;
    settings.m_nP_ShowBackupLog = m_nShowLog;
    settings.m_nShowHiddenFolders = m_nShowHidden;
    settings.m_nQOXWithoutClose = m_nOutlookExpressOpen;
    settings.m_nBOLWithoutClose = m_nOutlookOpen;
}
