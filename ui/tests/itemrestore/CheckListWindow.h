// An item page in small for the items that list their parts as check list rows: a window on the
// screen holding a real CCheckListCtrl, and the rows adapter the items work through.
#pragma once

#include "controls/CheckListCtrl.h"
#include "ui/itempages/CheckListCtrlRows.h"
#include "mfc/Wnd.h"

#include <string>
#include <vector>

class CheckListWindow
{
public:
    CheckListWindow();
    ~CheckListWindow();
    CheckListWindow(const CheckListWindow&) = delete;
    CheckListWindow& operator=(const CheckListWindow&) = delete;

    // Each row as "<caption> <check state>".
    std::vector<std::string> Rows() const;

    CWnd m_window;
    CCheckListCtrl m_list;
    CCheckListCtrlRows m_rows{m_list};
};
