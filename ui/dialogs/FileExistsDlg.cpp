/*
 * Asks how a restore treats existing files: the constructor starts from the stored choice, the
 * radio group edits it and OnOK stores it.
 */
#include "ui/dialogs/FileExistsDlg.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"

CFileExistsDlg::CFileExistsDlg(CWnd* pParentWnd) : CSmallDialog(IDD_FILE_EXISTS, pParentWnd)
{
    // The preferences are loaded unchecked: a value outside the three choices shows the first.
    m_nChoice = GetGlobals().m_settings.m_nResFileType;
    if (m_nChoice < 0 || m_nChoice > 2)
        m_nChoice = 0;
}

INT_PTR CFileExistsDlg::DoModal()
{
    // The window is passed as a callback, so the layer can answer without showing it. The lambda
    // names the base class because a plain DoModal would enter this override again.
    return CPromptLayer::Ask("FileExists", "Restore files that already exist?", IDCANCEL,
                             [this] { return (int)CSmallDialog::DoModal(); });
}

void CFileExistsDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FILE_EXISTS_KEEP, m_nChoice);
}

void CFileExistsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    GetGlobals().m_settings.m_nResFileType = m_nChoice;
    EndDialog(IDOK);
}
