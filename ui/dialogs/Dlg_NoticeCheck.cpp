/*
 * Runs a notice through the prompt layer and exchanges its text and check box.
 */
#include "ui/dialogs/Dlg_NoticeCheck.h"

#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

CDlg_NoticeCheck::CDlg_NoticeCheck(CWnd* pParentWnd)
    : CSmallDialog(IDD_NOTICE_CHECK, pParentWnd), m_bDontShowAgain(0)
{
}

INT_PTR CDlg_NoticeCheck::DoModal()
{
    // The lambda names the base class's DoModal: a plain DoModal() would come back to this
    // override without end.
    return CPromptLayer::Ask("Notice", m_strMessage, IDCANCEL, [this] { return (int)CSmallDialog::DoModal(); });
}

void CDlg_NoticeCheck::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NOTICE_TEXT, m_strMessage);
    DDX_Check(pDX, IDC_NOTICE_DONT_SHOW, m_bDontShowAgain);
}
