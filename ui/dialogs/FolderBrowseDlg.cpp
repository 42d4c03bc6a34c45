/*
 * Lets the user choose one entry for the folder list. m_nChoice decides which of the three sources
 * counts, OnOK checks a typed path before the dialog may close, and the opener then reads the
 * result with GetChosenFolder.
 */
#include "ui/dialogs/FolderBrowseDlg.h"

#include "foundation/ShellUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CFolderBrowseDlg, CDialog)
    ON_BN_CLICKED(IDC_FOLDER_BROWSE_BUTTON, OnBrowse)
END_MESSAGE_MAP()

CFolderBrowseDlg::CFolderBrowseDlg(LPCSTR pszOffered, CWnd* pParent)
    : CDialog(IDD_FOLDER_BROWSE, pParent), m_strOffered(pszOffered), m_nChoice(choiceAll)
{
}

void CFolderBrowseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FOLDER_BROWSE_OFFERED, m_strOffered);
    DDX_Text(pDX, IDC_FOLDER_BROWSE_PATH, m_strPath);
    DDX_Radio(pDX, IDC_FOLDER_BROWSE_ALL, m_nChoice);
}

BOOL CFolderBrowseDlg::OnInitDialog()
{
    // Set before the base class call, whose data exchange copies m_nChoice to the radio buttons;
    // set afterwards, it would not show.
    if (!m_strOffered.IsEmpty())
        m_nChoice = choiceOffered;
    CDialog::OnInitDialog();
    if (m_strOffered.IsEmpty())
        GetDlgItem(IDC_FOLDER_BROWSE_THIS)->EnableWindow(FALSE);
    m_buttons.Attach(this, {IDOK, IDCANCEL, IDC_FOLDER_BROWSE_BUTTON});
    return TRUE;
}

void CFolderBrowseDlg::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    // An empty result leaves the path already typed in place.
    if (!strFolder.IsEmpty())
        SetDlgItemText(IDC_FOLDER_BROWSE_PATH, strFolder);
}

CString CFolderBrowseDlg::GetChosenFolder() const
{
    switch (m_nChoice) {
    case choiceOffered:
        return m_strOffered;
    case choicePath:
        return m_strPath;
    default: {
        CString strAll;
        strAll.LoadString(IDS_ALL_FOLDERS_FILTER);
        return strAll;
    }
    }
}

void CFolderBrowseDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Only the typed path is checked; the other two choices ignore whatever the box holds. On
    // failure the dialog stays open with the focus in the box.
    if (m_nChoice == choicePath && (m_strPath.IsEmpty() || ::GetFileAttributesA(m_strPath) == INVALID_FILE_ATTRIBUTES)) {
        CString strMessage;
        strMessage.LoadString(IDS_FOLDER_MISSING);
        CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | MB_ICONERROR, m_hWnd);
        GotoDlgCtrl(GetDlgItem(IDC_FOLDER_BROWSE_PATH));
        return;
    }
    EndDialog(IDOK);
}
