/*
 * Lists the recorded programs that are flagged for uninstall and removes the one selected.
 * FillList reads the record into m_programs and builds the rows; OnCancel, run by the remove
 * button, asks first, calls RemoveProgram and then fills the list anew. RemoveProgram works on its
 * own fresh reading of the record and finds the program by name, not by row.
 */
#include "ui/dialogs/InstalledProgramsDlg.h"

#include "engine/DataApplicationObject.h"
#include "foundation/RunLog.h"
#include "items/ProgramsItem.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/CancelButtonAction.h"
#include "ui/dialogs/PlaceholderList.h"

#include <shellapi.h>

namespace {

// The system's small icon of the file; -1 when the file is not there.
int ProgramIconIndex(const CString& strPath)
{
    if (strPath.IsEmpty() || ::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return -1;
    SHFILEINFOA info = {};
    // The index has a meaning only in the system's small image list, which OnInitDialog gives to
    // m_list.
    if (::SHGetFileInfoA(strPath, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON) == 0)
        return -1;
    return info.iIcon;
}

}  // namespace

BEGIN_MESSAGE_MAP(CInstalledProgramsDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RESTORED_LIST, OnItemChanged)
END_MESSAGE_MAP()

CInstalledProgramsDlg::CInstalledProgramsDlg(CWnd* pParentWnd) : CDialog(IDD_RESTORED_PROGRAMS, pParentWnd) {}

BOOL CInstalledProgramsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_buttons.Attach(this, {IDCANCEL, IDOK});
    if (CreateListOverPlaceholder(m_list, this, IDC_RESTORED_LIST_PLACE, kDialogListStyle, IDC_RESTORED_LIST)) {
        SHFILEINFOA info = {};
        // With these flags the call returns the system image list itself, whatever the path; the
        // root folder merely serves as a path to ask about. The list stays the system's and is not
        // freed here.
        HIMAGELIST hSystem = (HIMAGELIST)::SHGetFileInfoA("C:\\", 0, &info, sizeof(info),
                                                          SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        m_list.SetImageList(hSystem, LVSIL_SMALL);
        m_list.InsertColumn(LoadText(IDS_RESTORED_COLUMN), 320);
    }
    FillList();
    UpdateRemoveButton();
    return TRUE;
}

BOOL CInstalledProgramsDlg::PreTranslateMessage(MSG* pMsg)
{
    // Escape is caught before the base class sees it: the usual dialog handling would turn it into
    // the Cancel command, which here starts a removal.
    return CloseOnEscape(*this, pMsg, IDCANCEL) || CDialog::PreTranslateMessage(pMsg);
}

void CInstalledProgramsDlg::OnClose()
{
    // Ends the dialog directly, because the default handling of the close box also sends the
    // Cancel command.
    EndDialog(IDCANCEL);
}

void CInstalledProgramsDlg::OnDestroy()
{
    if (m_list.m_hWnd != nullptr)
        m_list.DestroyWindow();
}

void CInstalledProgramsDlg::FillList()
{
    if (m_list.m_hWnd != nullptr)
        m_list.DeleteAllItems();
    m_programs.RemoveAll();
    // A failed read is only logged; entries that did get into m_programs are still listed.
    if (!CProgramsItem::ReadRestoredPrograms(m_programs))
        LogPrintf("Failed to create or open Previous installed program file");
    if (m_list.m_hWnd == nullptr)
        return;
    for (INT_PTR i = 0; i < m_programs.GetSize(); i++) {
        const CDataApplicationObject* pProgram = static_cast<const CDataApplicationObject*>(m_programs[i]);
        if (!pProgram->m_bUninstall)
            continue;
        // Rows and array indexes drift apart when entries are skipped: if only programs 0 and 2
        // are flagged, rows 0 and 1 carry 0 and 2.
        int nRow = m_list.AddItem(pProgram->m_strName, (DWORD_PTR)i);
        SetRowImage(m_list, nRow, ProgramIconIndex(pProgram->m_strMainFilePath));
    }
}

void CInstalledProgramsDlg::UpdateRemoveButton()
{
    GetDlgItem(IDCANCEL)->EnableWindow(m_list.m_hWnd != nullptr && m_list.GetFirstSelected() >= 0);
}

void CInstalledProgramsDlg::OnItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    // Only a change of state can move the selection; changes of text or image are passed over.
    if (pView->iItem >= 0 && (pView->uChanged & LVIF_STATE) != 0)
        UpdateRemoveButton();
    *pResult = 0;
}

void CInstalledProgramsDlg::OnCancel()
{
    int nRow = m_list.m_hWnd != nullptr ? m_list.GetFirstSelected() : -1;
    if (nRow < 0)
        return;
    CString strName = m_list.GetItemText(nRow, 0);
    CString strText;
    AfxFormatString1(strText, IDS_RESTORED_REMOVE_ASK, strName);
    if (CPromptLayer::MessageBox(strText, nullptr, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, m_hWnd) != IDYES)
        return;
    Removal removal;
    {
        CWaitCursor wait;
        removal = RemoveProgram(strName);
    }
    // RemoveProgram has told the person the reason already, so no second message follows.
    if (removal == removalRefused)
        return;
    BOOL bRemoved = removal == removalDone;
    AfxFormatString1(strText, bRemoved ? IDS_RESTORED_REMOVED : IDS_RESTORED_REMOVE_FAILED, strName);
    CPromptLayer::MessageBox(strText, nullptr, MB_OK | (bRemoved ? MB_ICONINFORMATION : MB_ICONERROR), m_hWnd);
    FillList();
    UpdateRemoveButton();
}

CInstalledProgramsDlg::Removal CInstalledProgramsDlg::RemoveProgram(const CString& strName)
{
    // The record is read again as it is now; one that does not read whole is never written
    // back from its readable part, so nothing is removed then.
    COwnedObArray programs;
    if (!CProgramsItem::ReadRestoredPrograms(programs)) {
        CPromptLayer::MessageBox(LoadText(IDS_RESTORED_UNREADABLE), nullptr, MB_OK | MB_ICONERROR, m_hWnd);
        return removalRefused;
    }
    for (INT_PTR i = 0; i < programs.GetSize(); i++) {
        CDataApplicationObject* pProgram = static_cast<CDataApplicationObject*>(programs[i]);
        // The name alone decides, so of two flagged programs with one name the first in the record
        // is taken.
        if (pProgram->m_strName != strName || !pProgram->m_bUninstall)
            continue;
        // Data goes before the record entry: when this fails the stored record is untouched, and
        // the program stays listed for another try.
        if (!pProgram->RemoveProgramData())
            return removalFailed;
        programs.RemoveAt(i);
        return CProgramsItem::WriteRestoredPrograms(programs) ? removalDone : removalFailed;
    }
    // Reached when no flagged program has the name any more, for instance because the record
    // changed after the list was filled.
    return removalFailed;
}
