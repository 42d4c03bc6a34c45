#include "ui/wizard/Page_AppDetails.h"

#include "engine/DataApplicationObject.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/LinksDlg.h"
#include "ui/wizard/WizardPages.h"

namespace {

const COLORREF kStatusNotSupported = 255;
const COLORREF kStatusSupported = 0;
// The details image of the shared item images on the links button.
const int kLinksImage = 48;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_AppDetails, CPage_AppPane)
    ON_BN_CLICKED(IDC_APPDETAILS_LINKS, OnLinks)
END_MESSAGE_MAP()

CPage_AppDetails::CPage_AppDetails() : CPage_AppPane(IDD_PAGE_APP_DETAILS), m_pProgram(nullptr)
{
}

BOOL CPage_AppDetails::OnInitDialog()
{
    CPage_AppPane::OnInitDialog();
    m_author.SubclassDlgItem(IDC_APPDETAILS_AUTHOR, this);
    m_status.SubclassDlgItem(IDC_APPDETAILS_STATUS, this);
    m_status.SetBkColor(kPageBackground);
    for (UINT nID : {IDC_APPDETAILS_NAME, IDC_APPDETAILS_VERSION, IDC_APPDETAILS_AUTHOR, IDC_APPDETAILS_STATUS})
        AddAnchor(nID, CSize(0, 0), CSize(100, 0));
    AddAnchor(IDC_APPDETAILS_NOTE, CSize(0, 0), CSize(100, 100));
    AddAnchor(IDC_APPDETAILS_LINKS, CSize(0, 100));
    LOGFONTA font = {};
    font.lfHeight = 13;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    if (m_titleFont.CreateFontIndirect(&font))
        GetDlgItem(IDC_APPDETAILS_NAME)->SetFont(&m_titleFont);
    m_buttons.Attach(this, {IDC_APPDETAILS_LINKS});
    if (CImageButton* pLinks = m_buttons.Get(IDC_APPDETAILS_LINKS)) {
        pLinks->SetFaceColor(kPageBackground);
        pLinks->SetFaceColorHot(kPageBackground);
        pLinks->SetTextColor(0);
    }
    m_buttons.ShowItemImage(IDC_APPDETAILS_LINKS, kLinksImage);
    return TRUE;
}

void CPage_AppDetails::SetProgram(CDataApplicationObject* pProgram)
{
    m_pProgram = pProgram;
    if (m_pProgram != nullptr)
        Refresh();
}

void CPage_AppDetails::Refresh()
{
    SetDlgItemText(IDC_APPDETAILS_NAME, m_pProgram->m_strName);
    CString strVersion;
    AfxFormatString1(strVersion, IDS_APPS_VERSION, m_pProgram->m_strInstalledVersion);
    SetDlgItemText(IDC_APPDETAILS_VERSION, strVersion);
    m_author.SetWindowText(m_pProgram->m_strHomePageText);
    m_author.SetHyperLink(m_pProgram->m_strHomePageUrl);
    m_author.m_bLinkEnabled = !m_pProgram->m_strHomePageUrl.IsEmpty();
    SetDlgItemText(IDC_APPDETAILS_NOTE, m_pProgram->m_strNote);
    m_status.SetTextColor(m_pProgram->m_nVersionStatus != 0 ? kStatusNotSupported : kStatusSupported);
    m_status.SetWindowText(m_pProgram->m_strVersionStatus);
    Invalidate();
}

void CPage_AppDetails::OnLinks()
{
    if (m_pProgram == nullptr)
        return;
    // The definition's five link fields, in their order.
    CLinksDlg dialog(this);
    dialog.m_strName = m_pProgram->m_strAuthor;
    dialog.m_strAuthor = m_pProgram->m_strCompany;
    dialog.m_strNotes = m_pProgram->m_strDate;
    dialog.m_strWebAddress = m_pProgram->m_strHomePage;
    dialog.m_strMailAddress = m_pProgram->m_strEmail;
    dialog.DoModal();
}
