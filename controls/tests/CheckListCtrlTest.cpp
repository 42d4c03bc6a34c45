/*
 * Exercises a report list with check boxes, sorting and its own drawing, using real clicks inside
 * a parent window that records the messages the list sends it. Each row normally has a
 * CCheckListItem record with its texts and the caller's value; the row's item parameter leads to
 * it, and sorting, right clicks and the getters work through it. Check values are kept as state
 * images, one higher than the value. The sort direction belongs to the class, not to one list, so
 * lists in the same window influence each other.
 */
#include "controls/CheckListCtrl.h"

#include "controls/tests/Pixels.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const UINT kListId = 1010;
const UINT kOtherListId = 1011;
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;

// The window holding the lists; it records what they tell it.
class CListParent : public CWnd
{
public:
    BOOL CreateTop() { return CreateEx(0, nullptr, "Lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 560, 360, nullptr, nullptr); }

    struct Notice
    {
        HWND hWndFrom;
        UINT_PTR idFrom;
        UINT code;
        // The raw wParam of the message, kept because the list fills it differently from an
        // ordinary control.
        WPARAM wParam;
    };
    std::vector<Notice> m_checkChanges;
    // Row numbers, as the double-click message carries them.
    std::vector<LPARAM> m_doubleClicks;
    // Unlike double clicks, these are pointers to the clicked rows' records.
    std::vector<LPARAM> m_rightClicks;

protected:
    afx_msg void OnCheckChange(UINT, NMHDR* pHeader, LRESULT*)
    {
        // The handler's arguments lack the message's wParam, so it is taken from the message being
        // handled at this moment.
        m_checkChanges.push_back({pHeader->hwndFrom, pHeader->idFrom, pHeader->code, GetCurrentMessage()->wParam});
    }
    afx_msg LRESULT OnDoubleClick(WPARAM, LPARAM lParam)
    {
        m_doubleClicks.push_back(lParam);
        return 0;
    }
    afx_msg LRESULT OnRightClick(WPARAM, LPARAM lParam)
    {
        m_rightClicks.push_back(lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListParent, CWnd)
    ON_NOTIFY_RANGE(CHECKLIST_CHANGE_NOTIFY, kListId, kOtherListId, OnCheckChange)
    ON_MESSAGE(WM_CHECKLIST_DBLCLK, OnDoubleClick)
    ON_MESSAGE(WM_CHECKLIST_RCLICK, OnRightClick)
END_MESSAGE_MAP()

class CheckListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateTop());
        // Held by pointer so that TearDown can destroy the list before its parent window.
        m_pList = std::make_unique<CCheckListCtrl>();
        ASSERT_TRUE(m_pList->Create(&m_parent, CRect(8, 8, 400, 300), kListStyle, kListId));
        m_pList->InsertColumn("Name", 150);
        m_pList->InsertColumn("Size", 80);
        m_pList->InsertColumn("Kind", 100);
        ASSERT_TRUE(m_pList->SetStateImages(1));
    }

    void TearDown() override
    {
        m_pList.reset();
        m_parent.DestroyWindow();
    }

    // Rows with the texts of their first column and the given check values (-1: no state image).
    void AddRows(const std::vector<std::string>& names, const std::vector<int>& values = {})
    {
        for (size_t i = 0; i < names.size(); i++) {
            // Row i gets the user value 100 + i, which lets the tests recognise a record after its
            // row has moved.
            int nRow = m_pList->AddItem(names[i].c_str(), 100 + i);
            ASSERT_EQ(nRow, (int)i);
            // State images count from one and 0 means none, so value 2 is stored as image 3. Rows
            // beyond the end of the values, or with -1, get no image.
            if (i < values.size() && values[i] >= 0)
                m_pList->SetItemState(nRow, INDEXTOSTATEIMAGEMASK(values[i] + 1), LVIS_STATEIMAGEMASK);
        }
    }

    std::vector<int> CheckValues() const
    {
        std::vector<int> values;
        for (int i = 0; i < m_pList->GetItemCount(); i++)
            values.push_back(m_pList->GetCheckState(i));
        return values;
    }

    std::vector<std::string> Column(int nColumn, const CCheckListCtrl& list) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); i++)
            texts.push_back((LPCSTR)list.GetItemText(i, nColumn));
        return texts;
    }

    // The middle of the row's check box: the place the list itself reports as its state image.
    POINT BoxPoint(int nRow) const
    {
        CRect rcIcon;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_pList->GetItemRect(nRow, rcIcon, LVIR_ICON));
        // Starts just left of the icon rectangle and goes left one pixel at a time; the first hit
        // is the box's right edge, and 7 pixels further left is its middle.
        for (POINT pt = {rcIcon.left - 1, (rcIcon.top + rcIcon.bottom) / 2}; pt.x >= 0; pt.x--) {
            LVHITTESTINFO hit = {};
            hit.pt = pt;
            if (m_pList->HitTest(&hit) == nRow && (hit.flags & LVHT_ONITEMSTATEICON) != 0)
                return POINT{pt.x - 7, pt.y};
        }
        ADD_FAILURE() << "no check box left of row " << nRow;
        return POINT{0, 0};
    }

    POINT LabelPoint(int nRow) const
    {
        CRect rc;
        EXPECT_TRUE(m_pList->GetItemRect(nRow, rc, LVIR_LABEL));
        return POINT{rc.left + 10, (rc.top + rc.bottom) / 2};
    }

    // The middle of the header of a column.
    POINT HeaderPoint(const CCheckListCtrl& list, int nColumn) const
    {
        CRect rc;
        // The rectangle is in the header's own client coordinates, which is why the click below
        // goes to the header window and not to the list.
        EXPECT_TRUE(::SendMessageA((HWND)list.SendMessage(LVM_GETHEADER), HDM_GETITEMRECT, nColumn, (LPARAM)&rc));
        return rc.CenterPoint();
    }

    // Successive clicks land 12 pixels apart, so that two are never taken for a double click.
    BOOL ClickHeader(const CCheckListCtrl& list, int nColumn)
    {
        POINT pt = HeaderPoint(list, nColumn);
        // The offset goes 0, 12, 0, 12, whichever list or column is clicked, so two clicks in a
        // row on one header differ by more than the usual double-click tolerance.
        pt.x += (m_nHeaderClicks++ % 2) * 12;
        return ClickAt((HWND)list.SendMessage(LVM_GETHEADER), pt);
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CListParent m_parent;
    std::unique_ptr<CCheckListCtrl> m_pList;
    int m_nHeaderClicks = 0;
};

// Check values before and after one click on each row's box.
const std::vector<int> kValuesBefore = {-1, 0, 1, 2, 3, 4, 5};
// Values 1 and 2 change places, as do 3 and 4; -1, 0 and 5 stay as they are.
const std::vector<int> kValuesAfter = {-1, 0, 2, 1, 4, 3, 5};

class CheckListClickTest : public CheckListTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CheckListClickTest, ClicksOnTheBoxesFollowTheTransitionTable)
{
    // The list's own icon rectangle is empty without a small image list: the box must still work.
    CImageList images;
    if (GetParam()) {
        ASSERT_TRUE(images.Create(IDB_WNDTEST_IMAGES, 16, 1, RGB(255, 0, 255)));
        m_pList->SetImageList(images, LVSIL_SMALL);
    }
    AddRows({"none", "fixed", "off", "on", "off below", "on below", "locked"}, kValuesBefore);
    for (int nRow = 0; nRow < (int)kValuesBefore.size(); nRow++) {
        SCOPED_TRACE(nRow);
        ASSERT_TRUE(ClickAt(*m_pList, BoxPoint(nRow)));
        // Each click brings one notification, also on rows whose value does not change, so the
        // total is always the row number plus one.
        ASSERT_TRUE(PumpUntil([&] { return (int)m_parent.m_checkChanges.size() == nRow + 1; }));
        const CListParent::Notice& notice = m_parent.m_checkChanges.back();
        EXPECT_EQ(notice.hWndFrom, m_pList->m_hWnd);
        EXPECT_EQ(notice.idFrom, kListId);
        EXPECT_EQ(notice.code, CHECKLIST_CHANGE_NOTIFY);
        // WM_NOTIFY usually has the control's id in wParam; this list puts the notification code
        // there. The message map still finds the handler, as it goes by the sender.
        EXPECT_EQ(notice.wParam, CHECKLIST_CHANGE_NOTIFY);
        EXPECT_TRUE(m_pList->IsItemSelected(nRow));
    }
    EXPECT_EQ(CheckValues(), kValuesAfter);
    EXPECT_TRUE(m_parent.m_doubleClicks.empty());
    // The image list is local and goes at the end of this test, while the list window lives on
    // until TearDown, so it must let go of the images first.
    if (GetParam())
        m_pList->SetImageList(nullptr, LVSIL_SMALL);
}

INSTANTIATE_TEST_SUITE_P(SmallImages, CheckListClickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "With" : "Without"; });

TEST_F(CheckListTest, SetCheckFollowsTheTableOfEachMode)
{
    // Column by column these are the results for the start values -1, 0, 1, 2, 3, 4, 5. Checking
    // turns 1 into 2 and 3 into 4, unchecking does the reverse, and -1, 0 and 5 never change.
    const std::vector<int> kExpected[3] = {
        {-1, 0, 2, 2, 4, 4, 5},  // check
        {-1, 0, 1, 1, 3, 3, 5},  // uncheck
        {-1, 0, 2, 1, 4, 3, 5},  // toggle
    };
    AddRows({"a", "b", "c", "d", "e", "f", "g"});
    for (int nMode = 0; nMode < 3; nMode++) {
        for (int nRow = 0; nRow < (int)kValuesBefore.size(); nRow++) {
            // Puts the start value back before each mode, so that no mode works on the result of
            // the one before. For -1 the image index is 0, which removes the box.
            m_pList->SetItemState(nRow, INDEXTOSTATEIMAGEMASK(kValuesBefore[nRow] + 1), LVIS_STATEIMAGEMASK);
            EXPECT_TRUE(m_pList->SetCheck(nRow, nMode));
        }
        EXPECT_EQ(CheckValues(), kExpected[nMode]) << "mode " << nMode;
    }
    // The result counts all seven rows, including those whose value cannot change.
    EXPECT_EQ(m_pList->SetAllChecks(CCheckListCtrl::CHECK), 7);
    EXPECT_EQ(CheckValues(), kExpected[0]);
    // Gives a posted notification time to arrive, so the empty list below shows that changes made
    // by code are not reported.
    PumpPending();
    EXPECT_TRUE(m_parent.m_checkChanges.empty());
}

TEST_F(CheckListTest, ClickOnTheTextSelectsWithoutToggling)
{
    AddRows({"a", "b"}, {1, 2});
    ASSERT_TRUE(ClickAt(*m_pList, LabelPoint(1)));
    ASSERT_TRUE(PumpUntil([&] { return m_pList->GetFirstSelected() == 1; }));
    EXPECT_EQ(CheckValues(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_parent.m_checkChanges.empty());
}

TEST_F(CheckListTest, DoubleAndRightClicksOnRowsTellTheParent)
{
    AddRows({"a", "b", "c"}, {1, 1, 1});
    ASSERT_TRUE(ClickAt(*m_pList, LabelPoint(1)));
    // The second click at the same point is what makes the pair a double click.
    ASSERT_TRUE(ClickAt(*m_pList, LabelPoint(1)));
    ASSERT_TRUE(PumpUntil([&] { return !m_parent.m_doubleClicks.empty(); }));
    EXPECT_EQ(m_parent.m_doubleClicks, (std::vector<LPARAM>{1}));

    ASSERT_TRUE(ClickAt(*m_pList, LabelPoint(2), TRUE));
    ASSERT_TRUE(PumpUntil([&] { return !m_parent.m_rightClicks.empty(); }));
    ASSERT_EQ(m_parent.m_rightClicks.size(), 1u);
    EXPECT_EQ(m_parent.m_rightClicks[0], (LPARAM)m_pList->GetItemParam(2));
    auto* pRecord = reinterpret_cast<CCheckListItem*>(m_parent.m_rightClicks[0]);
    EXPECT_EQ(pRecord->m_dwUser, 102u);

    // Below the last row: nothing, not even for a double click.
    CRect rcLast;
    m_pList->GetItemRect(2, rcLast, LVIR_LABEL);
    // 40 pixels under the last row is still inside the list window, but on no item.
    POINT ptBelow = {rcLast.left + 10, rcLast.bottom + 40};
    ASSERT_TRUE(ClickAt(*m_pList, ptBelow));
    ASSERT_TRUE(ClickAt(*m_pList, ptBelow));
    ASSERT_TRUE(ClickAt(*m_pList, ptBelow, TRUE));
    PumpPending();
    EXPECT_EQ(m_parent.m_doubleClicks.size(), 1u);
    EXPECT_EQ(m_parent.m_rightClicks.size(), 1u);
    EXPECT_TRUE(m_parent.m_checkChanges.empty());
}

TEST_F(CheckListTest, HeaderClicksSortDescendingFirstThenAlternate)
{
    AddRows({"beta", "Alpha", "gamma", "delta"});
    const char* kSizes[] = {"20", "40", "10", "30"};
    for (int i = 0; i < 4; i++)
        m_pList->SetItemText(kSizes[i], i, 1);
    EXPECT_FALSE(CCheckListCtrl::IsSortDescending());
    // The direction flag starts as not descending and is turned over by a click before sorting, so
    // the first sort is descending.
    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    EXPECT_EQ(Column(0, *m_pList), (std::vector<std::string>{"gamma", "delta", "beta", "Alpha"}));
    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    EXPECT_EQ(Column(0, *m_pList), (std::vector<std::string>{"Alpha", "beta", "delta", "gamma"}));
    // The direction alternates with each click, not per column: the third click is descending
    // again although this column was never sorted.
    ASSERT_TRUE(ClickHeader(*m_pList, 1));
    EXPECT_EQ(Column(1, *m_pList), (std::vector<std::string>{"40", "30", "20", "10"}));
    // The records travel with their rows.
    EXPECT_EQ(m_pList->GetItemData(0), 101u);

    m_pList->EnableSorting(FALSE);
    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    // Had this click sorted by name, ascending would be next and the sizes would read 40, 20, 30,
    // 10.
    EXPECT_EQ(Column(1, *m_pList), (std::vector<std::string>{"40", "30", "20", "10"}));
}

TEST_F(CheckListTest, TwoListsInOneWindowShareTheDirection)
{
    CCheckListCtrl other;
    ASSERT_TRUE(other.Create(&m_parent, CRect(410, 8, 540, 300), kListStyle, kOtherListId));
    // The sort window is that of the list created last, here the second one.
    EXPECT_EQ(CCheckListCtrl::GetSortWindow(), other.m_hWnd);
    other.InsertColumn("Name", 100);
    for (const char* pszName : {"b", "c", "a"})
        other.AddItem(pszName, 0);
    AddRows({"b", "c", "a"});

    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    EXPECT_EQ(Column(0, *m_pList), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_TRUE(ClickHeader(other, 0));
    // The other list's first click sorts ascending, because the click on the first list had
    // already turned the shared direction to descending.
    EXPECT_EQ(Column(0, other), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    EXPECT_EQ(Column(0, *m_pList), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(CheckListTest, RowsLackingTheColumnKeepTheirOrder)
{
    AddRows({"first", "second", "third", "fourth"});
    // Only the third row gets a text in this column, so in any pair of rows at least one lacks it,
    // and such a pair must count as equal in both directions.
    m_pList->SetItemText("9", 2, 1);
    for (int nClick = 0; nClick < 2; nClick++) {
        ASSERT_TRUE(ClickHeader(*m_pList, 1));
        EXPECT_EQ(Column(0, *m_pList), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    }
}

// The list hands over the rows' records, not the user values. The third argument is not used, so
// this order is the same for either direction.
int CALLBACK CompareUserValues(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    auto* pFirst = reinterpret_cast<CCheckListItem*>(lParam1);
    auto* pSecond = reinterpret_cast<CCheckListItem*>(lParam2);
    return pFirst->m_dwUser < pSecond->m_dwUser ? -1 : pFirst->m_dwUser > pSecond->m_dwUser ? 1 : 0;
}

TEST_F(CheckListTest, ASortCallbackReplacesTheTexts)
{
    AddRows({"c", "a", "b"});
    m_pList->SetItemData(0, 3);
    m_pList->SetItemData(1, 1);
    m_pList->SetItemData(2, 2);
    m_pList->SetSortCallback(CompareUserValues);
    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    // A first click sorts texts descending, which would give c, b, a; the callback's order 1, 2, 3
    // is used unchanged instead.
    EXPECT_EQ(Column(0, *m_pList), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CheckListTest, RecordsHoldWholeTextsAndRefuseRowsOutsideTheList)
{
    // Both texts are longer than MAX_PATH (260), so a getter with a fixed buffer of that size
    // would cut them.
    CString strLong('x', 300);
    CString strLonger('y', 700);
    ASSERT_EQ(m_pList->AddItem(strLong, 7), 0);
    EXPECT_EQ(m_pList->SetItemText(strLonger, 0, 2), 0);
    EXPECT_EQ(m_pList->GetItemText(0, 0), strLong);
    EXPECT_EQ(m_pList->GetItemText(0, 2), strLonger);
    // Three texts, although column 1 was never set: the record has a place for each column up to
    // the highest one written.
    EXPECT_EQ(m_pList->GetItemParam(0)->m_texts.GetSize(), 3);
    EXPECT_EQ(m_pList->GetItemData(0), 7u);

    // Row 1 is one past the end. Setting a text reports a bad row with -1, setting the user value
    // with FALSE.
    EXPECT_EQ(m_pList->SetItemText("z", 1, 0), -1);
    EXPECT_EQ(m_pList->SetItemText("z", -1, 0), -1);
    EXPECT_FALSE(m_pList->SetItemData(1, 5));
    // 0 is also a valid user value, so this result alone does not tell a bad row from a stored
    // zero.
    EXPECT_EQ(m_pList->GetItemData(1), 0u);
    EXPECT_EQ(m_pList->GetItemParam(-1), nullptr);
    EXPECT_EQ(m_pList->GetItemParam(1), nullptr);
}

TEST_F(CheckListTest, InsertItemKeepsNoCallbackText)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 0;
    // This is a marker value and not a pointer to characters; reading a text through it would
    // fault.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.lParam = 55;
    ASSERT_EQ(m_pList->InsertItem(&item), 0);
    EXPECT_EQ(m_pList->GetItemParam(0)->m_texts[0], "");
    // The 55 passed as lParam is not taken over as the user value; that has to be set with
    // SetItemData, as done for the next row.
    EXPECT_EQ(m_pList->GetItemData(0), 0u);
    item.pszText = const_cast<LPSTR>("plain");
    item.iItem = 1;
    ASSERT_EQ(m_pList->InsertItem(&item), 1);
    EXPECT_EQ(m_pList->GetItemText(1, 0), "plain");
    EXPECT_TRUE(m_pList->SetItemData(1, 9));
    EXPECT_EQ(m_pList->GetItemData(1), 9u);
}

TEST_F(CheckListTest, ARowMadeAroundTheListHasNoRecord)
{
    AddRows({"b", "a"});
    // Calls through the base class reference bypass the list's own InsertItem and SetItemData, so
    // no record is made.
    CListCtrl& plain = *m_pList;
    ASSERT_EQ(plain.InsertItem(2, "foreign"), 2);
    // Fills the item parameter with a number that is no record's address; the list must notice
    // this rather than use it as a pointer.
    plain.SetItemData(2, 0x1234);
    EXPECT_EQ(m_pList->GetItemParam(2), nullptr);
    EXPECT_EQ(m_pList->GetItemData(2), 0u);
    EXPECT_FALSE(m_pList->SetItemData(2, 1));
    // Without a record, texts are read from and written to the control itself.
    EXPECT_EQ(m_pList->GetItemText(2, 0), "foreign");
    EXPECT_EQ(m_pList->SetItemText("other", 2, 0), 0);
    EXPECT_EQ(m_pList->GetItemText(2, 0), "other");
    // The sort has to cope with the foreign row among real records; only the row count is checked,
    // not the order.
    ASSERT_TRUE(ClickHeader(*m_pList, 0));
    EXPECT_EQ(m_pList->GetItemCount(), 3);
    // Deleting all rows includes the foreign one, whose parameter must not be freed as a record.
    EXPECT_TRUE(m_pList->DeleteAllItems());
    EXPECT_EQ(m_pList->GetItemCount(), 0);
}

TEST_F(CheckListTest, SelectionAndEmptyLists)
{
    EXPECT_EQ(m_pList->GetFirstSelected(), -1);
    EXPECT_EQ(m_pList->SetAllChecks(CCheckListCtrl::TOGGLE), 0);
    AddRows({"a", "b", "c", "d"}, {1, 1, 1, 1});
    EXPECT_EQ(m_pList->GetFirstSelected(), -1);
    EXPECT_TRUE(m_pList->EnsureVisible(2));
    // EnsureVisible also selects the row it brings into view.
    EXPECT_EQ(m_pList->GetFirstSelected(), 2);
    EXPECT_TRUE(m_pList->IsItemSelected(2));
    EXPECT_FALSE(m_pList->IsItemSelected(1));
    EXPECT_TRUE(m_pList->DeleteItem(0));
    EXPECT_EQ(m_pList->GetItemText(0, 0), "b");
    // After row 0 is deleted the second record moves up with its row, so the value is 101 and not
    // 100.
    EXPECT_EQ(m_pList->GetItemData(0), 101u);
    EXPECT_EQ(m_pList->GetCheckBoxMode(), 1);
}

TEST_F(CheckListTest, DrawsNumbersMarksAndAlignedColumns)
{
    LVCOLUMNA column = {};
    // With only the format in the mask, the columns keep their widths and titles.
    column.mask = LVCF_FMT;
    column.fmt = LVCFMT_RIGHT;
    m_pList->SendMessage(LVM_SETCOLUMNA, 1, (LPARAM)&column);
    column.fmt = LVCFMT_CENTER;
    m_pList->SendMessage(LVM_SETCOLUMNA, 2, (LPARAM)&column);
    m_pList->SetNumbered(TRUE);
    m_pList->SetMarkedItem(1);
    m_pList->SetInsertionItem(2);
    // The marked row has no box, so its signs show whole.
    AddRows({"Documents", "Mail", "Pictures", "Music"}, {2, -1, 4, 3});
    const char* kSizes[] = {"12 KB", "3 MB", "1.2 GB", "800 KB"};
    for (int i = 0; i < 4; i++) {
        m_pList->SetItemText(kSizes[i], i, 1);
        m_pList->SetItemText("Folder", i, 2);
    }
    // Selects the last row, which keeps the selection's colours away from rows 0 to 2, where the
    // pixels are read.
    m_pList->EnsureVisible(3);
    ASSERT_FALSE(SaveScreenshot(m_parent, "checklist_drawing").IsEmpty());

    CPixels pixels(*m_pList);
    POINT ptClient = {0, 0};
    ::ClientToScreen(*m_pList, &ptClient);
    CRect rcWindow;
    m_pList->GetWindowRect(rcWindow);
    // The picture covers the whole window with its border, while item rectangles count from the
    // client area; dx and dy convert between the two.
    int dx = ptClient.x - rcWindow.left;
    int dy = ptClient.y - rcWindow.top;
    const COLORREF kBack = (COLORREF)m_pList->SendMessage(LVM_GETBKCOLOR);
    auto Row = [&](int nRow) {
        CRect rc;
        m_pList->GetItemRect(nRow, rc, LVIR_BOUNDS);
        rc.OffsetRect(dx, dy);
        return rc;
    };

    // The insertion line: red across the row, three pixels above its bottom.
    CRect rcInsert = Row(2);
    EXPECT_EQ(pixels.Pixel(rcInsert.right - 5, rcInsert.bottom - 3), RGB(255, 0, 0));
    // The marked row's pointer at its left edge, in the text colour.
    CRect rcMarked = Row(1);
    EXPECT_EQ(pixels.Pixel(rcMarked.left + 1, (rcMarked.top + rcMarked.bottom) / 2), RGB(0, 0, 0));
    // Right-aligned sizes end near the column's right edge; centred kinds lie around its middle.
    int nSizeLeft = m_pList->GetColumnWidth(0) + dx;
    // Column edges are added up from the widths, which holds while the list is not scrolled
    // sideways: 150 + 80 + 100 = 330 fits into its 392 pixels.
    int nSizeEnd = nSizeLeft + m_pList->GetColumnWidth(1);
    int nKindEnd = nSizeEnd + m_pList->GetColumnWidth(2);
    CRect rcRow0 = Row(0);
    std::vector<int> sizeInk = pixels.ColumnsNotOf(kBack, nSizeLeft, nSizeEnd, rcRow0.top, rcRow0.bottom);
    ASSERT_FALSE(sizeInk.empty());
    EXPECT_GE(sizeInk.back(), nSizeEnd - 6);
    // Ink that starts well inside the 80-pixel column shows that the text is really moved right
    // and not merely long enough to reach the edge.
    EXPECT_GT(sizeInk.front(), nSizeLeft + 20);
    std::vector<int> kindInk = pixels.ColumnsNotOf(kBack, nSizeEnd, nKindEnd, rcRow0.top, rcRow0.bottom);
    ASSERT_FALSE(kindInk.empty());
    int nKindMiddle = (kindInk.front() + kindInk.back()) / 2;
    // The column's middle lies 280 pixels from the first column's left edge (230 + 100 / 2); 3
    // pixels are allowed for rounding and the letters' side space.
    EXPECT_NEAR(nKindMiddle, (nSizeEnd + nKindEnd) / 2, 3);
}

}  // namespace
