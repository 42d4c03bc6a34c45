// CProgramList: the check-box list of programs that the backup and the restore applications pages
// show over a placeholder of theirs, with the rows through which the Programs item fills and reads
// it. The Programs item is told when the rows go, since it reads them until then. User-interface
// thread.
#pragma once

#include "mfc/Afx.h"

#include <memory>

class CCheckListCtrl;
class CCheckListCtrlRows;
class CGPageDlg;

struct ProgramColumn
{
    UINT nTitleID;
    int nWidth;
};

class CProgramList
{
public:
    CProgramList();
    ~CProgramList();
    CProgramList(const CProgramList&) = delete;
    CProgramList& operator=(const CProgramList&) = delete;

    // The list over the page's placeholder, anchored to grow with the page: check-box state
    // images, the small images (shared: the list does not destroy them) and the columns. FALSE when
    // it cannot be made (Destroy then takes away what was).
    BOOL Create(CGPageDlg* pPage, UINT nPlaceID, UINT nListID, HIMAGELIST hSmallImages, const ProgramColumn* pColumns,
                int nColumns);
    // The Programs item lets go of the rows; the window goes.
    void Destroy(CGPageDlg* pPage);

    CCheckListCtrl* GetList() const { return m_pList.get(); }
    CCheckListCtrlRows* GetRows() const { return m_pRows.get(); }

private:
    std::unique_ptr<CCheckListCtrl> m_pList;
    std::unique_ptr<CCheckListCtrlRows> m_pRows;
};
