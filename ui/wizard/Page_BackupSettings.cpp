/*
 * Edits a working copy of the current job's settings: the members mirror the controls, and the job
 * receives them only when the page is left with all checks passed. OnSetActive loads the members
 * from the job, pushes them to the controls and then applies the enable rules. Each choice with a
 * click handler runs UpdateControls again, which first reads the controls back, so members and
 * controls must agree before it is called. OnKillActive validates, stores and saves. The section
 * panels are not windows of the layout: they are placed over anchored frame controls and drawn in
 * OnPaint.
 */
#include "ui/wizard/Page_BackupSettings.h"

#include "classlib/MemDC.h"
#include "engine/CurrentJob.h"
#include "foundation/BitmapDrawing.h"
#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/ComboItems.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/wizard/WizardPages.h"

namespace {

// The controls that keep their place by the page's size: the left column stays, the right column
// follows the middle, the frames of both columns share the width.
const UINT kLeftColumn[] = {IDC_SETTINGS_FULL, IDC_SETTINGS_UPDATE_OPTION1, IDC_SETTINGS_UPDATE_OPTION2,
                            IDC_SETTINGS_NO_PROTECTION, IDC_SETTINGS_ARCHIVE_PASSWORD, IDC_SETTINGS_BLOWFISH,
                            IDC_SETTINGS_PASSWORD_LABEL, IDC_SETTINGS_CONFIRMATION_LABEL, IDC_SETTINGS_PASSWORD,
                            IDC_SETTINGS_CONFIRMATION};
// These are anchored at one point only, so they move with the middle of the page and keep their
// size.
const UINT kRightColumn[] = {IDC_SETTINGS_VOLUME_SET, IDC_SETTINGS_ONE_FILE, IDC_SETTINGS_COMPRESSION_LABEL,
                             IDC_SETTINGS_COMPRESSION, IDC_SETTINGS_STORAGE_TEXT, IDC_SETTINGS_MAIL,
                             IDC_SETTINGS_MAIL_ALWAYS, IDC_SETTINGS_MAIL_ON_ERROR, IDC_SETTINGS_MAIL_GROUP,
                            IDC_SETTINGS_VALIDATE, IDC_SETTINGS_PREFERENCES};
const UINT kLeftFrames[] = {IDC_SETTINGS_TYPE_FRAME, IDC_SETTINGS_SECURITY_FRAME};
const UINT kRightFrames[] = {IDC_SETTINGS_COMPRESSION_FRAME, IDC_SETTINGS_ADVANCED_FRAME};

// The job's protection: none, the archive's password, or each file encrypted with Blowfish.
const int kNoProtection = 0;
// The values double as the button positions that DDX_Radio counts from IDC_SETTINGS_NO_PROTECTION,
// and as what the job stores; the easy settings page writes 1 directly. Changing the order of the
// buttons or these numbers would change the meaning of stored jobs.
const int kArchivePassword = 1;
const int kBlowfish = 2;

// Names both values instead of testing for non-zero, because DDX_Radio yields -1 when no button of
// the group is checked, and that must not demand a password.
bool IsProtected(int nProtection)
{
    return nProtection == kArchivePassword || nProtection == kBlowfish;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage_BackupSettings, CGPageDlg)
    ON_BN_CLICKED(IDC_SETTINGS_FULL, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_UPDATE_OPTION1, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_UPDATE_OPTION2, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_VOLUME_SET, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_ONE_FILE, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_NO_PROTECTION, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_ARCHIVE_PASSWORD, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_BLOWFISH, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_MAIL, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_MAIL_ALWAYS, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_MAIL_ON_ERROR, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SETTINGS_PREFERENCES, OnPreferences)
    ON_BN_CLICKED(IDC_SETTINGS_TYPE_HELP, OnTypeHelp)
    ON_BN_CLICKED(IDC_SETTINGS_SECURITY_HELP, OnSecurityHelp)
    ON_BN_CLICKED(IDC_SETTINGS_COMPRESSION_HELP, OnCompressionHelp)
    ON_BN_CLICKED(IDC_SETTINGS_ADVANCED_HELP, OnAdvancedHelp)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPage_BackupSettings::CPage_BackupSettings() : CGPageDlg(IDD_PAGE_BACKUP_SETTINGS), m_bInitialised(FALSE)
{
    // Gives the members the job's values before any data exchange can push them to the controls.
    // OnSetActive loads them again, so these hold only until the page becomes current.
    const CCurrentJob& job = GetCurrentJob();
    m_nCompression = job.GetCompressionLevel();
    m_nBackupType = job.m_nBackupType;
    m_nStorage = job.m_nStorage;
    m_nProtection = job.m_nProtection;
    m_bMail = job.GetMailAfterJob();
    m_nMailChoice = job.GetMailChoice();
    m_bValidate = job.GetValidateAfterBackup();
}

void CPage_BackupSettings::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SETTINGS_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_SETTINGS_CONFIRMATION, m_strConfirmation);
    DDX_CBIndex(pDX, IDC_SETTINGS_COMPRESSION, m_nCompression);
    // A radio member is the zero-based position in its group, counted from the control named here:
    // 0 is the full backup, 1 and 2 are the two update options. This is why OnSetActive can force
    // a full backup by storing 0.
    DDX_Radio(pDX, IDC_SETTINGS_FULL, m_nBackupType);
    DDX_Radio(pDX, IDC_SETTINGS_VOLUME_SET, m_nStorage);
    DDX_Radio(pDX, IDC_SETTINGS_NO_PROTECTION, m_nProtection);
    DDX_Check(pDX, IDC_SETTINGS_MAIL, m_bMail);
    DDX_Radio(pDX, IDC_SETTINGS_MAIL_ALWAYS, m_nMailChoice);
    DDX_Check(pDX, IDC_SETTINGS_VALIDATE, m_bValidate);
}

BOOL CPage_BackupSettings::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    // OnPaint fills the whole client area itself, so a separate erase would only add flicker.
    EnableEraseBackground(FALSE);
    if (m_preferences.SubclassDlgItem(IDC_SETTINGS_PREFERENCES, this))
        ApplyStandardButtonLook(m_preferences);
    if (m_mailGroup.SubclassDlgItem(IDC_SETTINGS_MAIL_GROUP, this))
        m_mailGroup.SetBackgroundColor(kPageBackground);
    // The levels must be in the list before OnSetActive selects one of them by index.
    FillComboFromString(::GetDlgItem(m_hWnd, IDC_SETTINGS_COMPRESSION), IDS_BACKUP_COMPRESSION_LEVELS);
    SetupSectionPanel(m_typePanel, this, IDC_SETTINGS_TYPE_FRAME, IDS_SETTINGS_TYPE_CAPTION, IDC_SETTINGS_TYPE_HELP);
    SetupSectionPanel(m_securityPanel, this, IDC_SETTINGS_SECURITY_FRAME, IDS_SETTINGS_SECURITY_CAPTION,
                      IDC_SETTINGS_SECURITY_HELP);
    SetupSectionPanel(m_compressionPanel, this, IDC_SETTINGS_COMPRESSION_FRAME, IDS_SETTINGS_COMPRESSION_CAPTION,
                      IDC_SETTINGS_COMPRESSION_HELP);
    SetupSectionPanel(m_advancedPanel, this, IDC_SETTINGS_ADVANCED_FRAME, IDS_SETTINGS_ADVANCED_CAPTION,
                      IDC_SETTINGS_ADVANCED_HELP);
    AnchorControls();
    // Set last: sizing messages can arrive while the dialog is still being built, and OnSize must
    // leave the panels alone until they are set up.
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_BackupSettings::AnchorControls()
{
    // Anchors are percentages of the page's growth. When the page gets 100 pixels wider, the right
    // column moves by 50, the left frames grow by 50, and the right frames move their left edge by
    // 50 and their right edge by 100, so they grow by 50 too.
    const CSize middle(50, 0);
    for (UINT nID : kLeftColumn)
        AddAnchor(nID, CResizableLayout::kTopLeft);
    for (UINT nID : kRightColumn)
        AddAnchor(nID, middle);
    for (UINT nID : kLeftFrames)
        AddAnchor(nID, CResizableLayout::kTopLeft, middle);
    for (UINT nID : kRightFrames)
        AddAnchor(nID, middle, CResizableLayout::kTopRight);
}

void CPage_BackupSettings::OnSetActive()
{
    CCurrentJob& job = GetCurrentJob();
    const BOOL bSelfExtractor = job.m_bSelfExtracting;
    // A split disc cannot be updated: it is written whole.
    if (job.m_nMediaKind == CProjectData::mediaDisc && job.m_bCustomSplit)
        job.m_nBackupType = 0;
    // The easy settings page asked for a password: it becomes the archive's.
    if (job.GetPasswordRequest()) {
        job.m_nProtection = kArchivePassword;
        // The request is used up here. If it stayed set, coming back to the page would turn the
        // archive password on again after the user had chosen another protection.
        job.SetPasswordRequest(FALSE);
    }
    m_nBackupType = job.m_nBackupType;
    m_nProtection = job.m_nProtection;
    m_nCompression = job.GetCompressionLevel();
    m_strPassword = job.GetPassword();
    m_strConfirmation = job.GetPasswordConfirmation();
    // A self-extractor and an FTP upload take one archive file.
    const BOOL bOneFileOnly = bSelfExtractor || job.GetDestinationChoice() == 1;
    // Only the page's copy is forced; the job keeps its own storage kind until OnKillActive stores
    // this one.
    m_nStorage = bOneFileOnly ? CProjectData::storageOneFile : job.m_nStorage;
    Enable(IDC_SETTINGS_VOLUME_SET, !bOneFileOnly);
    Enable(IDC_SETTINGS_BLOWFISH, !bSelfExtractor);
    Enable(IDC_SETTINGS_UPDATE_OPTION1, !bSelfExtractor);
    Enable(IDC_SETTINGS_UPDATE_OPTION2, !bSelfExtractor);
    m_bMail = job.GetMailAfterJob();
    m_nMailChoice = job.GetMailChoice();
    m_bValidate = job.GetValidateAfterBackup();
    // Must come before UpdateControls, which starts by reading the controls: without it, the
    // values just loaded would be overwritten by what the controls showed before.
    UpdateData(FALSE);
    UpdateControls();
}

void CPage_BackupSettings::UpdateControls()
{
    UpdateData(TRUE);
    const CCurrentJob& job = GetCurrentJob();
    Enable(IDC_SETTINGS_PASSWORD, IsProtected(m_nProtection));
    Enable(IDC_SETTINGS_CONFIRMATION, IsProtected(m_nProtection));
    if (job.m_nMediaKind == CProjectData::mediaDisc) {
        // On a disc the update types need the file copy mode and no custom split; this overrides
        // what OnSetActive set for the two buttons.
        const BOOL bUpdates = job.GetDiscFileCopy() && !job.m_bCustomSplit;
        Enable(IDC_SETTINGS_UPDATE_OPTION1, bUpdates);
        Enable(IDC_SETTINGS_UPDATE_OPTION2, bUpdates);
    } else if (!job.m_bSelfExtracting) {
        Enable(IDC_SETTINGS_UPDATE_OPTION1, TRUE);
        Enable(IDC_SETTINGS_UPDATE_OPTION2, TRUE);
    }
    if (m_nStorage == CProjectData::storageVolumeSet) {
        // A set of volumes has no archive password; Blowfish protects each file and stays.
        Enable(IDC_SETTINGS_COMPRESSION, FALSE);
        if (m_nProtection == kArchivePassword) {
            // The password fields were enabled above for the old protection, so they are greyed
            // again, and the new choice is pushed to the buttons. Going back to one file enables
            // the archive password button but does not select it again.
            m_nProtection = kNoProtection;
            Enable(IDC_SETTINGS_PASSWORD, FALSE);
            Enable(IDC_SETTINGS_CONFIRMATION, FALSE);
            UpdateData(FALSE);
        }
    } else if (m_nStorage == CProjectData::storageOneFile) {
        Enable(IDC_SETTINGS_COMPRESSION, TRUE);
    }
    // With no storage button checked the value is -1, and the archive password button stays as it
    // is.
    if (m_nStorage == CProjectData::storageVolumeSet || m_nStorage == CProjectData::storageOneFile)
        Enable(IDC_SETTINGS_ARCHIVE_PASSWORD, m_nStorage == CProjectData::storageOneFile);
    const BOOL bSmtp = GetGlobals().m_settings.m_nSMTPEnable != 0;
    Enable(IDC_SETTINGS_MAIL, bSmtp);
    // The choice of when to mail matters only if mail can be sent and is wanted, so both
    // conditions are needed.
    Enable(IDC_SETTINGS_MAIL_ALWAYS, bSmtp && m_bMail);
    Enable(IDC_SETTINGS_MAIL_ON_ERROR, bSmtp && m_bMail);
}

BOOL CPage_BackupSettings::OnKillActive()
{
    // Every check comes before the first write to the job, so a refusal leaves the job as it was
    // and the typed values on the page.
    UpdateData(TRUE);
    CCurrentJob& job = GetCurrentJob();
    if (IsProtected(m_nProtection)) {
        if (m_strPassword.IsEmpty() || m_strConfirmation.IsEmpty()) {
            AfxMessageBox(IDS_PASSWORD_MISSING);
            return FALSE;
        }
        if (m_strPassword != m_strConfirmation) {
            AfxMessageBox(IDS_PASSWORD_MISMATCH);
            return FALSE;
        }
    }
    // Such a set cannot be written: the backup does not start. Any other way out stays open, so
    // that the person can go back to the CD/DVD page as the message says.
    CGPropertiesPages* pPages = GetPageContainer(this);
    // Without a page container the target is unknown and is treated as the backup, the stricter
    // case. The check takes the page's storage kind because the job still holds the previous one.
    BOOL bToBackup = pPages == nullptr || pPages->GetIncomingPageDlg() == IDD_PAGE_BACKUP_PROGRESS;
    if (bToBackup && job.IsSplitVolumeSetOnDisc(m_nStorage)) {
        AfxMessageBox(IDS_DISC_SET_SPLIT);
        return FALSE;
    }
    job.SetCompressionLevel(m_nCompression);
    job.m_nBackupType = m_nBackupType;
    // Stored even when no protection is chosen, so a typed password is there again when the page
    // comes back.
    job.SetPassword(m_strPassword);
    job.SetPasswordConfirmation(m_strConfirmation);
    job.m_nStorage = m_nStorage;
    job.m_nProtection = m_nProtection;
    job.SetMailAfterJob(m_bMail);
    job.SetMailChoice(m_nMailChoice);
    job.SetValidateAfterBackup(m_bValidate);
    // Comes last, once the job holds all the choices of the page.
    SaveJobOfUser(TRUE);
    return TRUE;
}

void CPage_BackupSettings::Enable(UINT nID, BOOL bEnable)
{
    HWND hControl = ::GetDlgItem(m_hWnd, (int)nID);
    if (hControl != nullptr)
        ::EnableWindow(hControl, bEnable);
}

void CPage_BackupSettings::OnChoiceChanged()
{
    UpdateControls();
}

void CPage_BackupSettings::OnPreferences()
{
    CPreferencesDlg dlg(this);
    dlg.m_nStartPage = CPreferencesDlg::pageMail;
    // Only OK can have changed the settings; UpdateControls then reads the SMTP setting afresh for
    // the mail choices.
    if (dlg.DoModal() == IDOK)
        OnPreferencesChanged();
}

void CPage_BackupSettings::OnTypeHelp()
{
    ShowHelpTip(this, IDC_SETTINGS_TYPE_HELP, "settings_btype");
}

void CPage_BackupSettings::OnSecurityHelp()
{
    ShowHelpTip(this, IDC_SETTINGS_SECURITY_HELP, "settings_security");
}

void CPage_BackupSettings::OnCompressionHelp()
{
    ShowHelpTip(this, IDC_SETTINGS_COMPRESSION_HELP, "settings_comp");
}

void CPage_BackupSettings::OnAdvancedHelp()
{
    ShowHelpTip(this, IDC_SETTINGS_ADVANCED_HELP, "settings_adv");
}

void CPage_BackupSettings::OnSize(UINT nType, int cx, int cy)
{
    // The base class goes first: it moves the anchored frames, and the panels are then placed by
    // the frames' new positions.
    CGPageDlg::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    PlaceSectionPanel(m_typePanel, this, IDC_SETTINGS_TYPE_FRAME);
    PlaceSectionPanel(m_securityPanel, this, IDC_SETTINGS_SECURITY_FRAME);
    PlaceSectionPanel(m_compressionPanel, this, IDC_SETTINGS_COMPRESSION_FRAME);
    PlaceSectionPanel(m_advancedPanel, this, IDC_SETTINGS_ADVANCED_FRAME);
}

void CPage_BackupSettings::OnPaint()
{
    CPaintDC paint(this);
    // Declared after the paint context and therefore destroyed before it, so the finished picture
    // is copied to the screen while that context is still valid.
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, kPageBackground);
    for (CCaptionPanel* pPanel : {&m_typePanel, &m_securityPanel, &m_compressionPanel, &m_advancedPanel})
        pPanel->Draw(&dc);
    // Drawn last, so that the header lies over the background and the panels.
    DrawBitmapResource(IDB_SETTINGS_HEADER, dc.m_hDC, 0, 0);
}
