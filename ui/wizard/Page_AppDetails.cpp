/*
 * Fills the details page from the program definition that the base class points at. SetProgram in
 * the base stores the pointer and calls Refresh, which writes the texts and colours the status
 * line; the links button opens a modal dialog filled from the same definition. The controls have
 * to be attached in OnInitDialog before a program is set.
 */
#include "ui/wizard/Page_AppDetails.h"

#include "engine/DataApplicationObject.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/LinksDlg.h"
#include "ui/wizard/WizardPages.h"

namespace {

// A COLORREF holds red in its lowest byte, so 255 is pure red and 0 is black.
const COLORREF kStatusNotSupported = 255;
const COLORREF kStatusSupported = 0;
// The details image of the shared item images on the links button.
const int kLinksImage = 48;

}  // namespace

BEGIN_MESSAGE_MAP(CPage_AppDetails, CPage_AppDetailsPane)
    ON_BN_CLICKED(IDC_APPDETAILS_LINKS, OnLinks)
END_MESSAGE_MAP()

CPage_AppDetails::CPage_AppDetails() : CPage_AppDetailsPane(IDD_PAGE_APP_DETAILS)
{
}

BOOL CPage_AppDetails::OnInitDialog()
{
    // The base attaches the author link and makes the title font, both of which Refresh relies on
    // through ShowNameAndAuthor.
    CPage_AppDetailsPane::OnInitDialog();
    m_status.SubclassDlgItem(IDC_APPDETAILS_STATUS, this);
    m_status.SetBkColor(kPageBackground);
    // The status line stretches with the page's width, while the links button below keeps its size
    // and follows the bottom edge.
    AddAnchor(IDC_APPDETAILS_STATUS, CSize(0, 0), CSize(100, 0));
    AddAnchor(IDC_APPDETAILS_LINKS, CSize(0, 100));
    m_buttons.Attach(this, {IDC_APPDETAILS_LINKS});
    // Get may give no button, in which case its colours are left alone.
    if (CImageButton* pLinks = m_buttons.Get(IDC_APPDETAILS_LINKS)) {
        pLinks->SetFaceColor(kPageBackground);
        pLinks->SetFaceColorHot(kPageBackground);
        pLinks->SetTextColor(0);
    }
    m_buttons.ShowItemImage(IDC_APPDETAILS_LINKS, kLinksImage);
    return TRUE;
}

void CPage_AppDetails::Refresh()
{
    // No null check is needed here, because SetProgram calls Refresh only for a program that is
    // set.
    ShowNameAndAuthor();
    CString strVersion;
    // The installed version replaces the %1 of the string resource, so the wording around it can
    // be translated.
    AfxFormatString1(strVersion, IDS_APPS_VERSION, m_pProgram->m_strInstalledVersion);
    SetDlgItemText(IDC_APPDETAILS_VERSION, strVersion);
    SetDlgItemText(IDC_APPDETAILS_NOTE, m_pProgram->m_strNote);
    // Any nonzero status counts as not supported. The colour is set on every refresh, or red would
    // remain from the program shown before.
    m_status.SetTextColor(m_pProgram->m_nVersionStatus != 0 ? kStatusNotSupported : kStatusSupported);
    m_status.SetWindowText(m_pProgram->m_strVersionStatus);
    Invalidate();
}

void CPage_AppDetails::OnLinks()
{
    // The button can be pressed while no program is set, for instance after the list was
    // destroyed.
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
