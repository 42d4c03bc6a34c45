/*
 * Runs a radio group of three media kinds and, beneath it, a nested host that shows the settings
 * page of the kind chosen. The kind is held in three places: the radio buttons, m_nKind and the
 * job's m_nMediaKind. Activation copies it from the job to the buttons, and a click copies it back
 * through ShowMediaPage, which also switches the host. Leaving asks the chosen kind's page first,
 * and builds the backup's names once that page has agreed.
 */
#include "ui/wizard/Page_MediaType.h"

#include "classlib/MemDC.h"
#include "engine/CurrentJob.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/wizard/Page_MediaDisc.h"
#include "ui/wizard/Page_MediaFolder.h"
#include "ui/wizard/Page_MediaRemovable.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_MediaType, CGPageDlg)
    ON_BN_CLICKED(IDC_MTYPE_FOLDER, OnKindClicked)
    ON_BN_CLICKED(IDC_MTYPE_REMOVABLE, OnKindClicked)
    ON_BN_CLICKED(IDC_MTYPE_DISC, OnKindClicked)
    ON_BN_CLICKED(IDC_MTYPE_HELP_TOPIC, OnHelpTopic)
    ON_BN_CLICKED(IDC_MTYPE_HELP_TIP, OnHelpTip)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const COLORREF kMediaTypeFrame = 0xCE9A7B;
// Indexed by kind, so the order must match kindFolder, kindRemovable, kindDisc.
const UINT kMediaKindTemplates[] = {IDD_PAGE_MEDIA_FOLDER, IDD_PAGE_MEDIA_REMOVABLE, IDD_PAGE_MEDIA_DISC};

int KnownMediaKind(int nKind)
{
    // Clamps to the nearest known kind, so that the result can index the tables of three: -1,
    // which a radio group without a chosen button gives, becomes 0, and 7 becomes 2.
    return nKind < 0 ? CPage_MediaType::kindFolder : (nKind > CPage_MediaType::kindDisc ? CPage_MediaType::kindDisc : nKind);
}

}  // namespace

CPage_MediaType::CPage_MediaType()
    : CGPageDlg(IDD_PAGE_MEDIA_TYPE), m_nKind(kindFolder), m_pKindPages{}, m_bInitialised(FALSE)
{
}

const char* CPage_MediaType::HelpPaneOf(int nKind)
{
    switch (nKind) {
    case kindRemovable:
        return "MTYPE_REMOVABLE";
    case kindDisc:
        return "MTYPE_CDRW";
    default:
        return "MTYPE_FILE";
    }
}

void CPage_MediaType::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MTYPE_LABEL, m_label);
    DDX_Radio(pDX, IDC_MTYPE_FOLDER, m_nKind);
}

CRect CPage_MediaType::ControlRect(UINT nID)
{
    CRect rect;
    GetDlgItem(nID)->GetWindowRect(rect);
    ScreenToClient(rect);
    return rect;
}

BOOL CPage_MediaType::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    UpdateData(FALSE);
    m_header.Load(IDB_MEDIA_TYPE);

    SetupSectionPanel(m_caption, this, IDC_MTYPE_CAPTION, IDS_MTYPE_CAPTION, IDC_MTYPE_HELP_TIP);
    CreateMediaPages();

    AddAnchor(IDC_MTYPE_CAPTION, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_MTYPE_FRAME, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    AddAnchor(IDC_MTYPE_PAGES, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    // Lets OnSize through from here on: the panel and the nested host it places now exist.
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_MediaType::CreateMediaPages()
{
    // Without a host the page pointers stay null, and GetKindPage, ShowMediaPage and OnKillActive
    // all allow for that.
    if (!CreateNestedPages(m_pages, this, IDC_MTYPE_PAGES))
        return;
    m_pKindPages[kindFolder] = new CPage_MediaFolder;
    m_pKindPages[kindRemovable] = new CPage_MediaRemovable;
    m_pKindPages[kindDisc] = new CPage_MediaDisc;
    for (int nKind = kindFolder; nKind <= kindDisc; ++nKind) {
        // A page the host cannot make is deleted by it.
        if (m_pages.InsertPage(kMediaKindTemplates[nKind], m_pKindPages[nKind], GPAGE_HIDEBAR) < 0)
            m_pKindPages[nKind] = nullptr;
    }
    // Position 0 is the first page inserted. Later switches go by template number, so a page that
    // could not be made does not shift them.
    m_pages.SetPage(0);
}

CGPageDlg* CPage_MediaType::GetKindPage(int nKind) const
{
    return nKind >= kindFolder && nKind <= kindDisc ? m_pKindPages[nKind] : nullptr;
}

void CPage_MediaType::OnSetActive()
{
    CCurrentJob& job = GetCurrentJob();
    m_nKind = KnownMediaKind(job.m_nMediaKind);
    // Writes the clamped value back, so a job with an unknown kind is corrected as soon as the
    // page opens.
    job.m_nMediaKind = m_nKind;
    // Must come before ShowMediaPage, which reads the buttons again and would otherwise take the
    // kind they showed earlier.
    UpdateData(FALSE);
    ShowMediaPage();
    if (!job.GetSelectionWord(CCurrentJob::wordMediaPageSeen))
        job.SetSelectionWord(CCurrentJob::wordMediaPageSeen, TRUE);
}

void CPage_MediaType::ShowMediaPage()
{
    UpdateData(TRUE);
    m_nKind = KnownMediaKind(m_nKind);
    UINT nTemplate = kMediaKindTemplates[m_nKind];
    CGPageDlg* pShown = GetKindPage(m_nKind);
    if (m_pages.m_hWnd != nullptr && m_pages.GetCurrentPageDlg() == nTemplate && pShown != nullptr) {
        // The page is not left, so it is not checked: it only shows the job's values again (a
        // bad split size must not greet the user who comes back to this page).
        pShown->OnSetActive();
    } else if (m_pages.m_hWnd != nullptr) {
        m_pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, (LPARAM)nTemplate);
    }
    GetCurrentJob().m_nMediaKind = m_nKind;
    RefreshSummaryWindow();
}

void CPage_MediaType::OnKindClicked()
{
    ShowMediaPage();
}

BOOL CPage_MediaType::OnKillActive()
{
    UpdateData(TRUE);
    m_nKind = KnownMediaKind(m_nKind);
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = m_nKind;
    CGPageDlg* pPage = GetKindPage(m_nKind);
    // Only the chosen kind's page is asked, since the others' fields do not matter to this backup.
    // A refusal returns before the job's names are touched, though the kind is already stored.
    if (pPage != nullptr && !pPage->OnKillActive())
        return FALSE;
    // Only a job whose names are kept as one is named after its backup: a job named apart (and
    // the schedules that run it by its name) keeps its name.
    if (job.GetNameFollowsJob()) {
        CString strName = job.GetBackupBaseName();
        // An empty base name leaves the job the name it has.
        if (!strName.IsEmpty())
            job.m_strName = strName;
    }
    // Comes last, after the nested page has stored its fields.
    job.BuildBackupFileName();
    return TRUE;
}

void CPage_MediaType::OnHelpTopic()
{
    ShowHelpTopic("backupmediatype.html", ::GetDesktopWindow());
}

void CPage_MediaType::OnHelpTip()
{
    // The kind chosen now, not the one stored.
    UpdateData(TRUE);
    // With no button chosen m_nKind is -1, which HelpPaneOf answers with the folder pane.
    ShowHelpTip(this, IDC_MTYPE_HELP_TIP, HelpPaneOf(m_nKind));
}

void CPage_MediaType::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before there is anything to
    // place.
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    PlaceSectionPanel(m_caption, this, IDC_MTYPE_CAPTION);
    // The host is a separate window, laid over its placeholder again after each resize.
    MoveOverControl(m_pages, this, IDC_MTYPE_PAGES);
    Invalidate();
}

void CPage_MediaType::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Everything is drawn into memory first and reaches the screen in one step, which keeps
    // resizing free of flicker.
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    m_caption.Draw(&dc);
    m_header.Draw(&dc, client.right);
    CRect frame = ControlRect(IDC_MTYPE_FRAME);
    CBrush border(kMediaTypeFrame);
    dc.FrameRect(frame, &border);
}
