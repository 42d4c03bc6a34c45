/*
 * Creates real child windows of several control classes under one logging parent window and checks
 * the wrappers by calling a setter and reading the value back. The notification tests let parent
 * and child append to one shared log, so a single ordered comparison shows who handled a message
 * and in which order. Reflected notifications take the longer path: the control notifies its
 * parent, the parent hands the message back to the child's own map, and that handler decides
 * whether the parent's map gets a turn. Each test body owns its controls as locals, so they are
 * gone before the fixture tears the parent down.
 */
#include "mfc/Button.h"
#include "mfc/ComboBox.h"
#include "mfc/DateTimeCtrl.h"
#include "mfc/Edit.h"
#include "mfc/HandleMap.h"
#include "mfc/ListBox.h"
#include "mfc/ListCtrl.h"
#include "mfc/ProgressCtrl.h"
#include "mfc/SpinButtonCtrl.h"
#include "mfc/Static.h"
#include "mfc/ToolTipCtrl.h"
#include "mfc/TreeCtrl.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

const UINT kTreeId = 300;
const UINT kListBoxId = 301;
const UINT kButtonId = 302;

// A parent that records the notifications that reach it.
class CParentWnd : public CWnd
{
public:
    // Child controls write here too, through their m_pLog pointers, which is what makes the order
    // between child and parent visible.
    std::vector<std::string> m_log;

    BOOL CreateTop()
    {
        return CreateEx(0, nullptr, "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    }

protected:
    // Wired up so that a leak would show: if the tree's reflected handler let TVN_SELCHANGEDA
    // through, this entry would turn up in the log and fail the comparison.
    afx_msg void OnTreeSelChanged(NMHDR*, LRESULT*) { m_log.push_back("parent tree selchanged"); }
    afx_msg void OnTreeClick(NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("parent tree click");
        *pResult = 0;
    }
    afx_msg void OnListSelChange() { m_log.push_back("parent list selchange"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_NOTIFY(TVN_SELCHANGEDA, kTreeId, OnTreeSelChanged)
    ON_NOTIFY(NM_CLICK, kTreeId, OnTreeClick)
    ON_LBN_SELCHANGE(kListBoxId, OnListSelChange)
END_MESSAGE_MAP()

// A tree that handles its own selection changes; the parent never sees them.
class CSelfTree : public CTreeCtrl
{
public:
    // Must be set before the selection first changes, because the handler dereferences it
    // unchecked.
    std::vector<std::string>* m_pLog = nullptr;

protected:
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT*)
    {
        // NMHDR is the first member of NMTREEVIEWA, so the header pointer is also the address of
        // the whole structure. The notification carries the new item's handle but not its text,
        // hence the lookup through GetItemText.
        auto* pTree = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
        m_pLog->push_back("tree selchanged " + std::string(GetItemText(pTree->itemNew.hItem)));
    }
    DECLARE_MESSAGE_MAP()
};

// The plain reflect macro with a void handler counts the notification as handled, which ends its
// routing at the tree.
BEGIN_MESSAGE_MAP(CSelfTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelChanged)
END_MESSAGE_MAP()

// A list box that looks at its selection changes and lets the parent see them too.
class CSharingListBox : public CListBox
{
public:
    std::vector<std::string>* m_pLog = nullptr;

protected:
    afx_msg BOOL OnSelChange()
    {
        m_pLog->push_back("list selchange " + std::to_string(GetCurSel()));
        // With the _EX form of the macro the result decides the routing: FALSE passes the
        // notification on to the parent's map, TRUE would stop it here.
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSharingListBox, CListBox)
    ON_CONTROL_REFLECT_EX(LBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

class CPaintedButton : public CButton
{
public:
    int m_nDrawn = 0;
    // Reached when the button needs painting: Windows sends WM_DRAWITEM to the parent, and the
    // message is routed back to this override.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nDrawn;
        ::FillRect(lpDrawItemStruct->hDC, &lpDrawItemStruct->rcItem, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
};

}  // namespace

class ControlsTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a valid
    // parent window.
    void SetUp() override { ASSERT_TRUE(m_parent.CreateTop()); }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        // Temporary wrappers for handles are normally freed during idle processing, which these
        // tests do not run, so they are released by hand.
        AfxDeleteTempMaps();
    }
    CParentWnd m_parent;
    RECT m_rc = {0, 0, 150, 100};
};

TEST_F(ControlsTest, TreeItemsAreBuiltWalkedAndReflectedNotificationsStayWithTheTree)
{
    CSelfTree tree;
    tree.m_pLog = &m_parent.m_log;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS, m_rc, &m_parent, kTreeId));
    HTREEITEM hRoot = tree.InsertItem("root");
    HTREEITEM hFirst = tree.InsertItem("first", hRoot);
    // 1 is the normal image and 2 the image while selected, read back in that order below.
    HTREEITEM hSecond = tree.InsertItem("second", 1, 2, hRoot);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetRootItem(), hRoot);
    EXPECT_EQ(tree.GetChildItem(hRoot), hFirst);
    EXPECT_EQ(tree.GetNextSiblingItem(hFirst), hSecond);
    EXPECT_EQ(tree.GetParentItem(hSecond), hRoot);
    EXPECT_TRUE(tree.ItemHasChildren(hRoot));
    EXPECT_TRUE(tree.SetItemData(hFirst, 0x1234));
    EXPECT_EQ(tree.GetItemData(hFirst), 0x1234u);
    // A 300-character label shows that the text comes back whole and is not cut at a shorter
    // buffer length.
    EXPECT_TRUE(tree.SetItemText(hFirst, std::string(300, 'x').c_str()));
    EXPECT_EQ(tree.GetItemText(hFirst).GetLength(), 300);
    int nImage = 0;
    int nSelected = 0;
    EXPECT_TRUE(tree.GetItemImage(hSecond, nImage, nSelected));
    EXPECT_EQ(nImage, 1);
    EXPECT_EQ(nSelected, 2);

    tree.Expand(hRoot, TVE_EXPAND);
    // The control sends the selection change before SelectItem returns, so no message loop is
    // needed for the log entry to exist.
    tree.SelectItem(hSecond);
    EXPECT_EQ(tree.GetSelectedItem(), hSecond);
    // A notification the tree does not reflect still reaches the parent.
    SendNotify(m_parent.m_hWnd, kTreeId, NM_CLICK);
    EXPECT_THAT(m_parent.m_log, ElementsAre("tree selchanged second", "parent tree click"));
}

TEST_F(ControlsTest, ListBoxShareOfAReflectedNotificationLetsTheParentHandleItToo)
{
    CSharingListBox list;
    list.m_pLog = &m_parent.m_log;
    // LBS_SORT is left out, so the strings keep their insertion order. Sorted, they would be one,
    // three, two, and index 2 would hold "two".
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, m_rc, &m_parent, kListBoxId));
    for (LPCSTR item : {"one", "two", "three"})
        list.AddString(item);
    EXPECT_EQ(list.GetCount(), 3);
    list.SetCurSel(1);
    CString text;
    list.GetText(2, text);
    EXPECT_EQ(text, "three");
    // A start index of -1 searches from the top of the list.
    EXPECT_EQ(list.FindStringExact(-1, "two"), 1);
    // A list box does not report a selection made through LB_SETCURSEL, so the notification is
    // sent by hand; the handler then reads the index 1 set earlier.
    SendCommand(m_parent.m_hWnd, kListBoxId, LBN_SELCHANGE);
    EXPECT_THAT(m_parent.m_log, ElementsAre("list selchange 1", "parent list selchange"));
}

TEST_F(ControlsTest, OwnerDrawnButtonPaintsThroughDrawItem)
{
    CPaintedButton button;
    ASSERT_TRUE(button.Create("painted", WS_VISIBLE | BS_OWNERDRAW, m_rc, &m_parent, kButtonId));
    button.Invalidate();
    // UpdateWindow delivers WM_PAINT directly for the area Invalidate marked, so the drawing has
    // happened when it returns. The count is only compared with zero because the number of
    // repaints is up to the system.
    button.UpdateWindow();
    EXPECT_GT(button.m_nDrawn, 0);
}

TEST_F(ControlsTest, ComboBoxEditAndCheckBoxWrappersWork)
{
    CComboBox combo;
    // Without CBS_SORT "green" stays at index 1; sorting would move it to 0.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 100, 100}, &m_parent, 310));
    combo.AddString("red");
    combo.AddString("green");
    combo.SetCurSel(1);
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ(text, "green");

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 100, 20}, &m_parent, 311));
    edit.SetWindowText("hello world");
    // Characters 6 up to but not including 11 are "world". Replacing them with the five letters of
    // "there" leaves the caret at 6 + 5 = 11, the start GetSel reports below.
    edit.SetSel(6, 11);
    edit.ReplaceSel("there");
    CString all;
    edit.GetWindowText(all);
    EXPECT_EQ(all, "hello there");
    int nStart = 0;
    int nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 11);

    CButton check;
    ASSERT_TRUE(check.Create("check", WS_VISIBLE | BS_AUTOCHECKBOX, RECT{0, 0, 100, 20}, &m_parent, 312));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);

    CStatic label;
    ASSERT_TRUE(label.Create("label", WS_VISIBLE, RECT{0, 0, 100, 20}, &m_parent, 313));
    EXPECT_EQ(GetControlText(m_parent.m_hWnd, 313), "label");
}

TEST_F(ControlsTest, ListCtrlColumnsItemsAndSelectionWalk)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, m_rc, &m_parent, 320));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_RIGHT, 50), 1);
    for (int i = 0; i < 4; ++i) {
        // The returned index, not i, addresses the row afterwards. Row 2 becomes "item 2" with
        // "20" in column 1 and 102 as its data.
        int nItem = list.InsertItem(i, ("item " + std::to_string(i)).c_str());
        list.SetItemText(nItem, 1, std::to_string(i * 10).c_str());
        list.SetItemData(nItem, (DWORD_PTR)(100 + i));
    }
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(2, 1), "20");
    EXPECT_EQ(list.GetItemData(3), 103u);
    // The second LVIS_SELECTED is the mask that limits the change to that bit. Without
    // LVS_SINGLESEL, selecting row 3 leaves row 1 selected.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    std::vector<int> selected;
    // GetNextSelectedItem returns the item at pos and moves pos on, leaving it null after the last
    // one, so the loop has no step of its own.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_THAT(selected, ElementsAre(1, 3));
}

TEST_F(ControlsTest, ProgressSpinDateAndTooltipWrappersWork)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, &m_parent, 330));
    progress.SetRange32(0, 1000);
    progress.SetPos(250);
    // Moves relative to the current position: 250 + 50 = 300, inside the range.
    progress.OffsetPos(50);
    int nLower = -1;
    int nUpper = -1;
    progress.GetRange(nLower, nUpper);
    EXPECT_EQ(nUpper, 1000);
    EXPECT_EQ(progress.GetPos(), 300);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE, RECT{0, 0, 20, 20}, &m_parent, 331));
    // The 32-bit range takes a negative lower bound, and 400 lies within it, so it is not clamped.
    spin.SetRange32(-5, 500);
    spin.SetPos(400);
    EXPECT_EQ(spin.GetPos(), 400);

    CDateTimeCtrl date;
    ASSERT_TRUE(date.Create(WS_VISIBLE | DTS_SHORTDATEFORMAT, RECT{0, 0, 120, 20}, &m_parent, 332));
    // The third field is the day of the week and the fourth the day, so this is 29 February in a
    // leap year.
    SYSTEMTIME st = {2004, 2, 0, 29, 13, 45, 10, 0};
    EXPECT_TRUE(date.SetTime(&st));
    SYSTEMTIME back = {};
    EXPECT_EQ(date.GetTime(&back), (DWORD)GDT_VALID);
    EXPECT_EQ(back.wYear, 2004);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&m_parent));
    EXPECT_TRUE(tips.AddTool(&progress, "progress"));
    RECT rcTool = {0, 0, 10, 10};
    // This tool is a rectangle inside the parent, identified by window and id 7, whereas the
    // previous one covers a whole control. Deleting the control's tool therefore leaves this one
    // registered.
    EXPECT_TRUE(tips.AddTool(&m_parent, "corner", &rcTool, 7));
    EXPECT_EQ(tips.GetToolCount(), 2);
    tips.DelTool(&progress);
    EXPECT_EQ(tips.GetToolCount(), 1);
}
