#include "ui/wizard/Page_RestoreAppDetails.h"

#include "engine/DataApplicationObject.h"
#include "engine/PathChecks.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/WizardPages.h"

namespace {

const COLORREF kRestoreNoteMissing = 255;
const COLORREF kRestoreNoteThere = 0;

}  // namespace

CPage_RestoreAppDetails::CPage_RestoreAppDetails()
    : CPage_AppDetailsPane(IDD_PAGE_RESTORE_APP_DETAILS, "re_data_app1")
{
}

BOOL CPage_RestoreAppDetails::OnInitDialog()
{
    CPage_AppDetailsPane::OnInitDialog();
    m_note.SubclassDlgItem(IDC_APPDETAILS_NOTE, this);
    m_note.SetBkColor(kPageBackground);
    AddAnchor(IDC_APPDETAILS_NOTE_LABEL, CSize(0, 0), CSize(100, 0));
    return TRUE;
}

void CPage_RestoreAppDetails::Refresh()
{
    ShowNameAndAuthor();
    // A program the list did not look up on this computer has no version to show.
    CString strVersion;
    if (!m_pProgram->m_strInstalledVersion.IsEmpty())
        AfxFormatString1(strVersion, IDS_APPS_VERSION, m_pProgram->m_strInstalledVersion);
    SetDlgItemText(IDC_APPDETAILS_VERSION, strVersion);
    SetDlgItemText(IDC_APPDETAILS_NOTE, m_pProgram->m_strRestoreNote);
    GetDlgItem(IDC_APPDETAILS_NOTE_LABEL)->ShowWindow(m_pProgram->m_strRestoreNote.IsEmpty() ? SW_HIDE : SW_SHOW);
    // The list looked the program up when it was filled: its main file is where it is now. Red
    // says only that a program the definition needs is missing: another program's note, shown
    // after such a one, is black again.
    BOOL bMissing = m_pProgram->m_bPathMustExist && !IsExistingFile(m_pProgram->m_strMainFilePath);
    m_note.SetTextColor(bMissing ? kRestoreNoteMissing : kRestoreNoteThere);
    Invalidate();
}
