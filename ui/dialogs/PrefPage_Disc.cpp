/*
 * Keeps seven disc options as members: the constructor reads them from the settings, the data
 * exchange shows and reads the check boxes, and Apply stores them. The box for rewritable discs
 * follows m_nImportSessions, so that member must be up to date whenever EnableRewritable runs.
 */
#include "ui/dialogs/PrefPage_Disc.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPrefPage_Disc, CPrefPage)
    ON_BN_CLICKED(IDC_DISC_IMPORT_SESSIONS, OnImportSessions)
END_MESSAGE_MAP()

CPrefPage_Disc::CPrefPage_Disc(CWnd* pParent) : CPrefPage(IDD_PREF_DISC, IDS_PREFS_DISC, pParent)
{
    const CSettings& settings = GetGlobals().m_settings;
    // Each stored value is reduced to 0 or 1, so Apply may write 1 where another nonzero value was
    // stored.
    m_nFinalize = CheckOf(settings.m_nCDWXP_FinalizeDisc);
    m_nJoliet = CheckOf(settings.m_nCDWXP_IncludeJoliet);
    m_nCacheImage = CheckOf(settings.m_nCDWXP_CacheImage);
    m_nBurnProof = CheckOf(settings.m_nCDWXP_UseBurnProof);
    m_nImportSessions = CheckOf(settings.m_nCDWXP_ImportSessions);
    m_nImportSessionsRewritable = CheckOf(settings.m_nCDWXP_ImportSessionsR);
    m_nCheckTempSize = CheckOf(settings.m_nCDWXP_CheckTempSize);
}

void CPrefPage_Disc::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DISC_FINALIZE, m_nFinalize);
    DDX_Check(pDX, IDC_DISC_JOLIET, m_nJoliet);
    DDX_Check(pDX, IDC_DISC_CACHE_IMAGE, m_nCacheImage);
    DDX_Check(pDX, IDC_DISC_BURN_PROOF, m_nBurnProof);
    DDX_Check(pDX, IDC_DISC_IMPORT_SESSIONS, m_nImportSessions);
    DDX_Check(pDX, IDC_DISC_IMPORT_SESSIONS_RW, m_nImportSessionsRewritable);
    DDX_Check(pDX, IDC_DISC_CHECK_TEMP_SIZE, m_nCheckTempSize);
}

BOOL CPrefPage_Disc::OnInitDialog()
{
    // The base class comes first, so the boxes already show the members when the dependent one is
    // enabled or disabled.
    CPrefPage::OnInitDialog();
    EnableRewritable();
    return TRUE;
}

void CPrefPage_Disc::EnableRewritable()
{
    // This reads the member and not the check box; a caller reacting to a click has to run the
    // data exchange first.
    GetDlgItem(IDC_DISC_IMPORT_SESSIONS_RW)->EnableWindow(m_nImportSessions != 0);
}

void CPrefPage_Disc::OnImportSessions()
{
    // The exchange reads the whole page, so the other boxes reach their members as well. The
    // settings themselves do not change before Apply.
    UpdateData(TRUE);
    EnableRewritable();
}

void CPrefPage_Disc::Apply()
{
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nCDWXP_FinalizeDisc = m_nFinalize;
    settings.m_nCDWXP_IncludeJoliet = m_nJoliet;
    settings.m_nCDWXP_CacheImage = m_nCacheImage;
    settings.m_nCDWXP_UseBurnProof = m_nBurnProof;
    settings.m_nCDWXP_ImportSessions = m_nImportSessions;
    // This is stored whatever the value above it, so the pair can be saved as 0 and 1.
    settings.m_nCDWXP_ImportSessionsR = m_nImportSessionsRewritable;
    settings.m_nCDWXP_CheckTempSize = m_nCheckTempSize;
}
