// CPrefPage_Exclusions: the Exclusions preference page: whether backups leave out the built-in
// system files and folders, and the list of them as paths of this machine (for reading only).
// The list reads the process's path macros without changing them, so a restore's program paths
// stay as they were. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "ui/dialogs/PrefPage.h"

#include <memory>

class CPrefPage_Exclusions : public CPrefPage
{
public:
    explicit CPrefPage_Exclusions(CWnd* pParent = nullptr);

    void Apply() override;

    int m_nAutoExclude;

    // The list; NULL when it could not be made.
    CCheckListCtrl* GetList() const { return m_pList.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    // Every path whole in its column, the descriptions in the rest of the list's width.
    void FitColumns();

    std::unique_ptr<CCheckListCtrl> m_pList;
};
