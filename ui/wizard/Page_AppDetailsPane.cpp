/*
 * Holds the chosen program for the details pages and shows the parts they have in common.
 * SetProgram stores the pointer and calls the derived page's Refresh, which can use
 * ShowNameAndAuthor for the title and the link.
 */
#include "ui/wizard/Page_AppDetailsPane.h"

#include "engine/DataApplicationObject.h"
#include "resources/ResourceIds.h"

BOOL CPage_AppDetailsPane::OnInitDialog()
{
    CPage_AppPane::OnInitDialog();
    m_author.SubclassDlgItem(IDC_APPDETAILS_AUTHOR, this);
    for (UINT nID : {IDC_APPDETAILS_NAME, IDC_APPDETAILS_VERSION, IDC_APPDETAILS_AUTHOR})
        AddAnchor(nID, CSize(0, 0), CSize(100, 0));
    AddAnchor(IDC_APPDETAILS_NOTE, CSize(0, 0), CSize(100, 100));
    LOGFONTA font = {};
    // A positive height asks for the cell height, internal leading included; a negative one would
    // mean the character height.
    font.lfHeight = 13;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    // The control uses the font without owning it, so the font is a member that lives as long as
    // the page.
    if (m_titleFont.CreateFontIndirect(&font))
        GetDlgItem(IDC_APPDETAILS_NAME)->SetFont(&m_titleFont);
    return TRUE;
}

void CPage_AppDetailsPane::SetProgram(CDataApplicationObject* pProgram)
{
    // Stored before Refresh, which reads the member. With NULL the old texts remain, but the
    // pointer is gone.
    m_pProgram = pProgram;
    if (m_pProgram != nullptr)
        Refresh();
}

void CPage_AppDetailsPane::ShowNameAndAuthor()
{
    SetDlgItemText(IDC_APPDETAILS_NAME, m_pProgram->m_strName);
    m_author.SetWindowText(m_pProgram->m_strHomePageText);
    m_author.SetHyperLink(m_pProgram->m_strHomePageUrl);
    // An author without an address is shown as text whose link is switched off.
    m_author.m_bLinkEnabled = !m_pProgram->m_strHomePageUrl.IsEmpty();
}
