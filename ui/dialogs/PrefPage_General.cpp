/*
 * Copies the general options out of the global settings when the page is built, lets the controls
 * edit the copies, and writes them back in Apply. CheckValues comes before Apply: it trims the
 * folder text and refuses a folder that is not named in full. The enabled state of the folder
 * controls follows the radio buttons. Two buttons reach beyond the page: one has the preferences
 * stored and closed before it posts a request to the main window, the other opens the layout
 * dialog.
 */
#include "ui/dialogs/PrefPage_General.h"

#include "foundation/Globals.h"
#include "foundation/ShellUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/LayoutDlg.h"
#include "ui/wizard/VaultraDlg.h"

namespace {

const int kUpgradeChoices = 3;
const int kTempTypeChoices = 2;

// A folder named from a drive's root ("C:\...") or a share ("\\server\share..."): work files in
// a relative folder would land wherever the program happens to run.
BOOL IsFullPath(const CString& strPath)
{
    // The third character must be a backslash: "D:\Work" passes, while "D:Work", which depends on
    // the drive's current folder, does not.
    if (strPath.GetLength() >= 3 && isalpha((unsigned char)strPath[0]) && strPath[1] == ':' && strPath[2] == '\\')
        return TRUE;
    // The search starts behind the two leading backslashes and must find another past position 2,
    // so the server name has at least one character. "\\a\b" is the shortest match (length 5,
    // separator at 3); "\\server" gives -1 and is refused.
    return strPath.GetLength() >= 5 && strPath.Left(2) == "\\\\" && strPath.Find('\\', 2) > 2;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrefPage_General, CPrefPage)
    ON_BN_CLICKED(IDC_GENERAL_TEMP_AUTO, OnTempTypeClicked)
    ON_BN_CLICKED(IDC_GENERAL_TEMP_OWN, OnTempTypeClicked)
    ON_BN_CLICKED(IDC_GENERAL_TEMP_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_GENERAL_UPDATE_NOW, OnUpdateNow)
    ON_BN_CLICKED(IDC_GENERAL_LAYOUT, OnLayout)
END_MESSAGE_MAP()

CPrefPage_General::CPrefPage_General(CWnd* pParent) : CPrefPage(IDD_PREF_GENERAL, IDS_PREFS_GENERAL, pParent)
{
    const CSettings& settings = GetGlobals().m_settings;
    // The setting is stored the other way round from the check box: 0 ticks it, any other value
    // clears it. Apply turns it back.
    m_nConfirmExit = settings.m_nQuitb == 0 ? 1 : 0;
    m_nFileType = CheckOf(settings.m_nReg_Ext);
    m_nUpgrade = ChoiceOrDefault(settings.m_nUpgrade, kUpgradeChoices, &CSettings::m_nUpgrade);
    m_nTempType = ChoiceOrDefault(settings.m_nTempType, kTempTypeChoices, &CSettings::m_nTempType);
    m_strTempFolder = settings.m_strTempLevel;
}

void CPrefPage_General::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GENERAL_CONFIRM_EXIT, m_nConfirmExit);
    DDX_Check(pDX, IDC_GENERAL_FILE_TYPE, m_nFileType);
    DDX_Radio(pDX, IDC_GENERAL_UPDATE_NEVER, m_nUpgrade);
    DDX_Radio(pDX, IDC_GENERAL_TEMP_AUTO, m_nTempType);
    DDX_Text(pDX, IDC_GENERAL_TEMP_FOLDER, m_strTempFolder);
}

BOOL CPrefPage_General::OnInitDialog()
{
    CPrefPage::OnInitDialog();
    m_buttons.Attach(this, {IDC_GENERAL_UPDATE_NOW, IDC_GENERAL_LAYOUT, IDC_GENERAL_TEMP_BROWSE});
    m_buttons.ShowItemImage(IDC_GENERAL_TEMP_BROWSE, kBrowseImage);
    EnableTempFolder();
    return TRUE;
}

void CPrefPage_General::EnableTempFolder()
{
    // Asks the button itself, not m_nTempType, so the answer is right even when the member has not
    // been refreshed.
    BOOL bOwn = IsDlgButtonChecked(IDC_GENERAL_TEMP_OWN) == BST_CHECKED;
    GetDlgItem(IDC_GENERAL_TEMP_FOLDER)->EnableWindow(bOwn);
    GetDlgItem(IDC_GENERAL_TEMP_BROWSE)->EnableWindow(bOwn);
}

void CPrefPage_General::OnTempTypeClicked()
{
    UpdateData(TRUE);
    EnableTempFolder();
}

void CPrefPage_General::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    // An empty result leaves the folder already shown. A chosen one goes into the control only;
    // the member takes it at the next data exchange.
    if (!strFolder.IsEmpty())
        SetDlgItemText(IDC_GENERAL_TEMP_FOLDER, strFolder);
}

void CPrefPage_General::OnUpdateNow()
{
    CWnd* pTop = GetTopLevelParent();
    // SendMessage waits for the dialog's answer, so a page that refuses its values ends the update
    // request here, with the preferences still open.
    if (pTop == nullptr || !pTop->SendMessage(WM_PREFS_APPLY_AND_CLOSE))
        return;
    CWnd* pMain = AfxGetMainWnd();
    // Posted rather than sent, so this handler can return without waiting for the update check.
    if (pMain != nullptr)
        pMain->PostMessage(WM_CHECK_UPDATE_NOW);
}

void CPrefPage_General::OnLayout()
{
    CSettings& settings = GetGlobals().m_settings;
    int nLayout = settings.m_nLayout;
    CLayoutDlg dialog(this);
    dialog.DoModal();
    CVaultraDlg* pMain = dynamic_cast<CVaultraDlg*>(AfxGetMainWnd());
    // The layout number from before the dialog is compared with the present one; the home page is
    // shown again only after a real change. The cast gives null when the main window is of another
    // class.
    if (settings.m_nLayout != nLayout && pMain != nullptr)
        pMain->ShowHomePage();
}

BOOL CPrefPage_General::CheckValues()
{
    if (!CPrefPage::CheckValues())
        return FALSE;
    m_strTempFolder.TrimLeft();
    m_strTempFolder.TrimRight();
    // The folder matters only for choice 1, the user's own folder. Trimming alters the member
    // itself, so " D:\Work " is checked, and later stored, as "D:\Work".
    if (m_nTempType == 1 && !IsFullPath(m_strTempFolder))
        return Refuse(IDS_GENERAL_TEMP_NOT_FULL, IDC_GENERAL_TEMP_FOLDER);
    return TRUE;
}

void CPrefPage_General::Apply()
{
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nQuitb = m_nConfirmExit ? 0 : 1;
    settings.m_nReg_Ext = m_nFileType;
    settings.m_nUpgrade = m_nUpgrade;
    settings.m_nTempType = m_nTempType;
    settings.m_strTempLevel = m_strTempFolder;
}
