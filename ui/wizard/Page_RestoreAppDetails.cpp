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
    : CPage_AppPane(IDD_PAGE_RESTORE_APP_DETAILS, "re_data_app1"), m_pProgram(nullptr)
{
}

BOOL CPage_RestoreAppDetails::OnInitDialog()
{
    CPage_AppPane::OnInitDialog();
    m_author.SubclassDlgItem(IDC_APPDETAILS_AUTHOR, this);
    m_note.SubclassDlgItem(IDC_APPDETAILS_NOTE, this);
    m_note.SetBkColor(kPageBackground);
    for (UINT nID : {IDC_APPDETAILS_NAME, IDC_APPDETAILS_VERSION, IDC_APPDETAILS_AUTHOR, IDC_APPDETAILS_NOTE_LABEL})
        AddAnchor(nID, CSize(0, 0), CSize(100, 0));
    AddAnchor(IDC_APPDETAILS_NOTE, CSize(0, 0), CSize(100, 100));
    LOGFONTA font = {};
    font.lfHeight = 13;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    if (m_titleFont.CreateFontIndirect(&font))
        GetDlgItem(IDC_APPDETAILS_NAME)->SetFont(&m_titleFont);
    return TRUE;
}

void CPage_RestoreAppDetails::SetProgram(CDataApplicationObject* pProgram)
{
    m_pProgram = pProgram;
    if (m_pProgram != nullptr)
        Refresh();
}

void CPage_RestoreAppDetails::Refresh()
{
    SetDlgItemText(IDC_APPDETAILS_NAME, m_pProgram->m_strName);
    CString strVersion;
    AfxFormatString1(strVersion, IDS_APPS_VERSION, m_pProgram->m_strInstalledVersion);
    SetDlgItemText(IDC_APPDETAILS_VERSION, strVersion);
    m_author.SetWindowText(m_pProgram->m_strHomePageText);
    m_author.SetHyperLink(m_pProgram->m_strHomePageUrl);
    m_author.m_bLinkEnabled = !m_pProgram->m_strHomePageUrl.IsEmpty();
    SetDlgItemText(IDC_APPDETAILS_NOTE, m_pProgram->m_strRestoreNote);
    // The list looked the program up when it was filled: its main file is where it is now. Red
    // says only that a program the definition needs is missing: another program's note, shown
    // after such a one, is black again.
    BOOL bMissing = m_pProgram->m_bPathMustExist && !IsExistingFile(m_pProgram->m_strMainFilePath);
    m_note.SetTextColor(bMissing ? kRestoreNoteMissing : kRestoreNoteThere);
    Invalidate();
}
