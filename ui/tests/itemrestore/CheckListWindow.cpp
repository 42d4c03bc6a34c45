/*
 * Puts a one-column report list into a visible frame and reads its rows back as text, so that a
 * test can compare a whole page with a list of strings.
 */
#include "ui/tests/itemrestore/CheckListWindow.h"

#include <gtest/gtest.h>

CheckListWindow::CheckListWindow()
{
    EXPECT_TRUE(m_window.CreateEx(0, nullptr, "Parts", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 460, 40, 420, 230, nullptr, nullptr));
    EXPECT_TRUE(m_list.Create(&m_window, CRect(8, 8, 396, 180),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 1002));
    m_list.InsertColumn("Part", 360);
    EXPECT_TRUE(m_list.SetStateImages(1));
}

CheckListWindow::~CheckListWindow()
{
    // The list goes before its parent, because destroying the parent would take the child window
    // with it.
    m_list.DestroyWindow();
    m_window.DestroyWindow();
}

std::vector<std::string> CheckListWindow::Rows() const
{
    std::vector<std::string> rows;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        rows.push_back(std::string((LPCSTR)m_list.GetItemText(i, 0)) + " " + std::to_string(m_list.GetCheckState(i)));
    return rows;
}
