/*
 * Fills a list with the names in m_names and hands back the picked one as an index in m_nChosen.
 * Each row carries its index as item data, which OnOK reads back to look up the same entry of
 * m_marks. The rows and their images are built once, in OnInitDialog, so later changes to the two
 * arrays do not show.
 */
#include "ui/dialogs/IdentityDlg.h"

#include "engine/CurrentJob.h"
#include "foundation/AppPaths.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/dialogs/PlaceholderList.h"

namespace {

const int kTakenIdentityImage = 13;
const int kFreeIdentityImage = 12;

}  // namespace

BEGIN_MESSAGE_MAP(CIdentityDlg, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_IDENTITY_HOWTO, OnHowTo)
END_MESSAGE_MAP()

CIdentityDlg::CIdentityDlg(CWnd* pParentWnd) : CDialog(IDD_OE_IDENTITY, pParentWnd), m_nChosen(-1) {}

BOOL CIdentityDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDC_IDENTITY_HOWTO, IDOK, IDCANCEL});
    if (!CreateListOverPlaceholder(m_list, this, IDC_IDENTITY_LIST_PLACE, kDialogListStyle, IDC_IDENTITY_LIST))
        return TRUE;
    m_list.SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), LVSIL_SMALL);
    m_list.InsertColumn(LoadText(IDS_IDENTITY_COLUMN), 200);
    m_list.EnableSorting(FALSE);
    for (int i = 0; i < m_names.GetSize(); i++) {
        int nRow = m_list.AddItem(m_names[i], (DWORD_PTR)i);
        // Marks may be fewer than names: with three names and one mark, rows 1 and 2 count as
        // free.
        BOOL bTaken = i < m_marks.GetSize() && m_marks[i] == 1;
        SetRowImage(m_list, nRow, bTaken ? kTakenIdentityImage : kFreeIdentityImage);
    }
    return TRUE;
}

void CIdentityDlg::OnDestroy()
{
    if (m_list.m_hWnd != nullptr)
        m_list.DestroyWindow();
}

void CIdentityDlg::OnOK()
{
    int nRow = m_list.m_hWnd != nullptr ? m_list.GetFirstSelected() : -1;
    // Without a list or a selected row OK does nothing and the dialog stays open.
    if (nRow < 0)
        return;
    int nIdentity = (int)m_list.GetItemData(nRow);
    if (nIdentity < m_marks.GetSize() && m_marks[nIdentity] == 1) {
        CPromptLayer::MessageBox(LoadText(IDS_IDENTITY_TAKEN), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        return;
    }
    // Set only after both checks, so a refused identity never reaches the opener.
    m_nChosen = nIdentity;
    EndDialog(IDOK);
}

void CIdentityDlg::OnHowTo()
{
    CHtmlPageSource::OpenPage("createid.html", m_hWnd);
}
