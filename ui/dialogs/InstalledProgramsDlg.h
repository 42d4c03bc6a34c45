// CInstalledProgramsDlg: the programs that earlier restores installed on this computer (the
// restored-programs record, restored.dat), and the removal of one of them: its files, INI entries
// and registry data are deleted and it leaves the record. The remove button carries the Cancel id;
// Escape and the close box close the dialog. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "foundation/OwnedObArray.h"
#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

class CInstalledProgramsDlg : public CDialog
{
public:
    explicit CInstalledProgramsDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The remove button (its id is the Cancel id).
    void OnCancel() override;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnItemChanged(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void UpdateRemoveButton();
    enum Removal { removalFailed, removalDone, removalRefused };
    // Removes the program's data and takes it out of the record. Refused (and said so) when the
    // record does not read whole.
    Removal RemoveProgram(const CString& strName);

    CCheckListCtrl m_list;
    COwnedObArray m_programs;   // of CDataApplicationObject, as the record was read
    CStandardButtons m_buttons;
};
