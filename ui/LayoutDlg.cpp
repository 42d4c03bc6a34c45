/*
 * Keeps the choice in m_nLayout: the constructor takes it from the preference, a click reads the
 * radio buttons into it and refreshes text and picture, and only OK writes it back.
 */
#include "ui/LayoutDlg.h"

#include "foundation/BitmapDrawing.h"
#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"

CLayoutDlg::CLayoutDlg(CWnd* pParent)
    : CDialog(IDD_LAYOUT, pParent), m_nLayout(GetGlobals().m_settings.m_nLayout)
{
}

BEGIN_MESSAGE_MAP(CLayoutDlg, CDialog)
    ON_BN_CLICKED(IDC_LAYOUT_NORMAL, OnChoiceClicked)
    ON_BN_CLICKED(IDC_LAYOUT_EASY, OnChoiceClicked)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The value is the button's zero-based place in its group, counted from the normal layout's
    // button.
    DDX_Radio(pDX, IDC_LAYOUT_NORMAL, m_nLayout);
}

BOOL CLayoutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDOK, IDCANCEL});
    ShowChoice();
    return TRUE;
}

void CLayoutDlg::OnChoiceClicked()
{
    UpdateData(TRUE);
    ShowChoice();
}

CRect CLayoutDlg::PictureRect() const
{
    return PlaceholderRect(this, IDC_LAYOUT_PICTURE);
}

void CLayoutDlg::ShowChoice()
{
    CString strText;
    strText.LoadString(m_nLayout == 1 ? IDS_LAYOUT_EASY : IDS_LAYOUT_NORMAL);
    SetDlgItemText(IDC_LAYOUT_TEXT, strText);
    CRect rect = PictureRect();
    // Has OnPaint draw the bitmap for the new choice.
    InvalidateRect(rect, FALSE);
}

void CLayoutDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect rect = PictureRect();
    DrawBitmapResource(m_nLayout == 1 ? IDB_LAYOUT_EASY : IDB_LAYOUT_NORMAL, dc.GetSafeHdc(), rect.left, rect.top);
}

void CLayoutDlg::OnOK()
{
    // A failed exchange keeps the dialog open and the preference unchanged.
    if (!UpdateData(TRUE))
        return;
    GetGlobals().m_settings.m_nLayout = m_nLayout;
    EndDialog(IDOK);
}
