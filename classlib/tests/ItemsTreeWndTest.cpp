/*
 * Checks a tree control whose items carry check states, both by driving it with real mouse and key
 * input and by calling it directly. The fixture builds a six-item tree inside a parent window that
 * records every message it handles, and the tests compare the states of all items as one vector
 * before and after an action. A second group saves the states to a selection file and loads them
 * again, fixing the byte layout and feeding in damaged files, which must be refused with the tree
 * unchanged. The last pair of tests passes such a file to a second process.
 */
#include "classlib/ItemsTreeWnd.h"

#include "mfc/Archive.h"
#include "mfc/Dialog.h"
#include "mfc/File.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ReaderChecks.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <vector>

namespace {

const UINT kTreeId = 1006;
const DWORD kTreeStyle = 0x50800027;  // child, visible, border, buttons, lines, lines at root, selection always shown

// Items of the test tree, in pre-order.
enum { DATA, MAIL, INBOX, SENT, PICTURES, SYSTEM, ITEM_COUNT };
const char* const kLabels[ITEM_COUNT] = {"Data", "Mail", "Inbox", "Sent", "Pictures", "System"};
// Index of each item's parent, -1 for a root item. Data holds Mail, Pictures and System, and Mail
// holds Inbox and Sent. Every parent has a lower index than its children, so walking the indexes
// in order meets parents first.
const int kParents[ITEM_COUNT] = {-1, DATA, MAIL, MAIL, DATA, DATA};

using States = std::vector<int>;

// The window holding the tree; it records what the tree tells it.
class CTreeParent : public CWnd
{
public:
    BOOL CreateTop() { return CreateEx(0, nullptr, "Selection", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 320, 260, nullptr, nullptr); }

    int m_nCheckChanges = 0;
    NMHDR m_lastHeader = {};
    WPARAM m_lastNotifyWParam = 0;
    std::vector<std::pair<HTREEITEM, LPARAM>> m_rightClicks;
    std::vector<std::pair<std::string, LPARAM>> m_renames;
    int m_nDeleteKeys = 0;

protected:
    afx_msg void OnCheckChange(NMHDR* pHeader, LRESULT*)
    {
        ++m_nCheckChanges;
        // The header is copied because the pointer is only good while the notification is being
        // handled.
        m_lastHeader = *pHeader;
        // A notify handler is not given wParam, so it is taken from the message being processed.
        // The tests expect the notification code there, while the control id is in idFrom.
        m_lastNotifyWParam = GetCurrentMessage()->wParam;
    }
    afx_msg LRESULT OnItemRightClick(WPARAM wParam, LPARAM lParam)
    {
        m_rightClicks.emplace_back((HTREEITEM)wParam, lParam);
        return 0;
    }
    afx_msg LRESULT OnItemRenamed(WPARAM wParam, LPARAM lParam)
    {
        // wParam points to the new name; the text is copied, since the pointer need not stay valid
        // after the message.
        m_renames.emplace_back(reinterpret_cast<LPCSTR>(wParam), lParam);
        return 0;
    }
    afx_msg LRESULT OnDeleteKey(WPARAM, LPARAM)
    {
        ++m_nDeleteKeys;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeParent, CWnd)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, kTreeId, OnCheckChange)
    ON_MESSAGE(WM_TREE_ITEM_RCLICK, OnItemRightClick)
    ON_MESSAGE(WM_TREE_ITEM_RENAMED, OnItemRenamed)
    ON_MESSAGE(WM_TREE_DELETE_KEY, OnDeleteKey)
END_MESSAGE_MAP()

class ItemsTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateTop());
        RECT rc = {4, 4, 300, 220};
        ASSERT_TRUE(m_tree.Create(kTreeStyle, rc, &m_parent, kTreeId));
        // Loads the state images. The call fails when their bitmap cannot be found, and the
        // fixture then stops here.
        ASSERT_TRUE(m_tree.Intilize());
        // The states are image indexes: 1 unchecked, 2 checked, 3 unchecked with something checked
        // below, 4 checked with something checked below, 5 locked. States vectors are always
        // indexed by the enum above, whatever the order of insertion.
        Fill({1, 1, 1, 1, 1, 5}, {DATA, MAIL, INBOX, SENT, PICTURES, SYSTEM});
    }

    // Inserts the items in the given order (parents first) with their data and states.
    void Fill(const States& states, const std::vector<int>& order)
    {
        for (int nItem : order) {
            // Uses the handle stored for the parent on an earlier pass, which is why the order has
            // to name parents before children. The item data is 100 plus the index, so Mail
            // carries 101.
            HTREEITEM hParent = kParents[nItem] < 0 ? TVI_ROOT : m_items[kParents[nItem]];
            m_items[nItem] = m_tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, kLabels[nItem], 0, 0,
                                               INDEXTOSTATEIMAGEMASK(states[nItem]), TVIS_STATEIMAGEMASK,
                                               100 + nItem, hParent, TVI_LAST);
        }
        // Items under a collapsed branch have no rectangle, and the mouse helpers below need one
        // for the item they click.
        m_tree.ExpandBranch(m_items[DATA]);
        PumpPending();
    }

    void SetStates(const States& states)
    {
        // Sets the images just as given, without bringing parents into line with children. A case
        // can therefore start from a tree that does not add up, such as {1, 1, 2, 1, 1, 5}, where
        // Inbox is checked but Mail and Data do not show it.
        for (int i = 0; i < ITEM_COUNT; ++i)
            m_tree.SetItemState(m_items[i], INDEXTOSTATEIMAGEMASK(states[i]), TVIS_STATEIMAGEMASK);
    }

    States GetStates() const
    {
        States states;
        for (HTREEITEM hItem : m_items)
            states.push_back(m_tree.GetItemCheckState(hItem));
        return states;
    }

    // A point on the item's state image, found by asking the tree what lies left of the label.
    POINT StateImagePoint(int nItem)
    {
        RECT rc;
        EXPECT_TRUE(m_tree.GetItemRect(m_items[nItem], &rc, TRUE));
        POINT pt = {rc.left - 1, (rc.top + rc.bottom) / 2};
        // Walks left from the label one pixel at a time until the hit test reports this item's
        // state image. If x reaches 0 the test is marked as failed, but a point is still returned,
        // since the function has to return a value.
        for (; pt.x > 0; --pt.x) {
            UINT nFlags = 0;
            if (m_tree.HitTest(pt, &nFlags) == m_items[nItem] && (nFlags & TVHT_ONITEMSTATEICON)) {
                pt.x -= 4;  // well inside the image
                return pt;
            }
        }
        ADD_FAILURE() << "no state image left of " << kLabels[nItem];
        return pt;
    }

    POINT LabelPoint(int nItem)
    {
        RECT rc;
        EXPECT_TRUE(m_tree.GetItemRect(m_items[nItem], &rc, TRUE));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    // The order of these members matters: the resources come first because Intilize needs them,
    // and the tree is destroyed before its parent.
    CTestResourceModule m_resources{"Pentra.dll"};
    CTreeParent m_parent;
    CItemsTreeWnd m_tree;
    HTREEITEM m_items[ITEM_COUNT] = {};
};

enum Action { CLICK_STATE_IMAGE, CLICK_LABEL, SPACE_BAR, CALL };

// One action on one item with the states of all items before and after. Ticking Inbox in {1, 1, 1,
// 1, 1, 5} turns it to 2 and both Mail and Data to 3. Ticking Sent as well turns Mail to 4, as all
// its children are now checked. Unticking Inbox while Mail is 4 and nothing else below is checked
// leaves Mail at 2, still checked itself.
struct CheckCase
{
    const char* name;
    States before;
    Action action;
    int nItem;
    // The other actions ignore this; their rows simply carry TOGGLE.
    CItemsTreeWnd::CheckType nType;  // for CALL
    States after;
};

//                                         Data Mail Inbox Sent Pictures System
const CheckCase kCheckCases[] = {
    {"TickLeafMarksAncestorsAsHavingCheckedItemsBelow", {1, 1, 1, 1, 1, 5}, CLICK_STATE_IMAGE, INBOX,
     CItemsTreeWnd::TOGGLE, {3, 3, 2, 1, 1, 5}},
    {"TickLastChildTurnsSubCheckedFolderToCheckedWithBelow", {3, 3, 2, 1, 1, 5}, CLICK_STATE_IMAGE, SENT,
     CItemsTreeWnd::TOGGLE, {3, 4, 2, 2, 1, 5}},
    {"UntickOnlyCheckedLeafTurnsParentFrom4To2", {3, 4, 2, 1, 1, 5}, CLICK_STATE_IMAGE, INBOX,
     CItemsTreeWnd::TOGGLE, {3, 2, 1, 1, 1, 5}},
    {"UntickOnlyCheckedLeafTurnsParentsFrom3To1", {3, 3, 2, 1, 1, 5}, CLICK_STATE_IMAGE, INBOX,
     CItemsTreeWnd::TOGGLE, {1, 1, 1, 1, 1, 5}},
    {"UntickLeafWhileSiblingStaysCheckedLeavesParentSubChecked", {3, 4, 2, 2, 1, 5}, CLICK_STATE_IMAGE, SENT,
     CItemsTreeWnd::TOGGLE, {3, 3, 2, 1, 1, 5}},
    {"TickFolderLeavesItsChildrenAlone", {1, 1, 1, 1, 1, 5}, CLICK_STATE_IMAGE, MAIL, CItemsTreeWnd::TOGGLE,
     {3, 2, 1, 1, 1, 5}},
    {"ToggleSubCheckedFolder", {3, 3, 2, 1, 1, 5}, CLICK_STATE_IMAGE, MAIL, CItemsTreeWnd::TOGGLE,
     {3, 4, 2, 1, 1, 5}},
    {"LockedItemIgnoresClicks", {1, 1, 1, 1, 1, 5}, CLICK_STATE_IMAGE, SYSTEM, CItemsTreeWnd::TOGGLE,
     {1, 1, 1, 1, 1, 5}},
    {"ClickOnLabelDoesNotToggle", {1, 1, 1, 1, 1, 5}, CLICK_LABEL, PICTURES, CItemsTreeWnd::TOGGLE,
     {1, 1, 1, 1, 1, 5}},
    {"SpaceBarTogglesSelectedItem", {1, 1, 1, 1, 1, 5}, SPACE_BAR, PICTURES, CItemsTreeWnd::TOGGLE,
     {3, 1, 1, 1, 2, 5}},
    {"CheckOfCheckedItemChangesNothing", {3, 4, 2, 1, 1, 5}, CALL, INBOX, CItemsTreeWnd::CHECK, {3, 4, 2, 1, 1, 5}},
    {"CheckOfSubCheckedItem", {3, 3, 2, 1, 1, 5}, CALL, MAIL, CItemsTreeWnd::CHECK, {3, 4, 2, 1, 1, 5}},
    {"UncheckOfUncheckedItemChangesNothing", {3, 3, 2, 1, 1, 5}, CALL, MAIL, CItemsTreeWnd::UNCHECK,
     {3, 3, 2, 1, 1, 5}},
    {"UncheckOfCheckedWithBelow", {3, 4, 2, 1, 1, 5}, CALL, MAIL, CItemsTreeWnd::UNCHECK, {3, 3, 2, 1, 1, 5}},
    {"RecomputeCheckedFolderWithCheckedChild", {2, 2, 1, 1, 1, 1}, CALL, DATA, CItemsTreeWnd::RECOMPUTE,
     {4, 2, 1, 1, 1, 1}},
    {"RecomputeCheckedFolderWithoutCheckedChildren", {4, 1, 1, 1, 1, 1}, CALL, DATA, CItemsTreeWnd::RECOMPUTE,
     {2, 1, 1, 1, 1, 1}},
    {"RecomputeCountsLockedChildAsSelectedBelow", {1, 1, 1, 1, 1, 5}, CALL, DATA, CItemsTreeWnd::RECOMPUTE,
     {3, 1, 1, 1, 1, 5}},
    {"RecomputeCarriesUpToAncestors", {1, 1, 2, 1, 1, 5}, CALL, MAIL, CItemsTreeWnd::RECOMPUTE,
     {3, 3, 2, 1, 1, 5}},
    {"LockedItemIsNeverChangedByCalls", {1, 1, 1, 1, 1, 5}, CALL, SYSTEM, CItemsTreeWnd::CHECK,
     {1, 1, 1, 1, 1, 5}},
};

// Joins the window fixture with a case parameter, so each table row runs on a newly built tree.
class ItemsTreeCheckTest : public ItemsTreeTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(ItemsTreeCheckTest, ChangesStatesAsTheUserOrCallerAsks)
{
    const CheckCase& c = GetParam();
    SetStates(c.before);
    switch (c.action) {
    case CLICK_STATE_IMAGE:
        ASSERT_TRUE(ClickAt(m_tree, StateImagePoint(c.nItem)));
        // The click arrives through the message queue, so the test pumps until the parent has been
        // told. The locked item goes through here too: the parent is notified even though no state
        // changes.
        ASSERT_TRUE(PumpUntil([&] { return m_parent.m_nCheckChanges == 1; }));
        EXPECT_EQ(m_tree.GetSelectedItem(), m_items[c.nItem]);
        EXPECT_EQ(m_parent.m_lastHeader.hwndFrom, m_tree.m_hWnd);
        EXPECT_EQ(m_parent.m_lastHeader.idFrom, kTreeId);
        EXPECT_EQ(m_parent.m_lastNotifyWParam, CHECK_CHANGE_NOTIFY);
        break;
    case CLICK_LABEL:
        ASSERT_TRUE(ClickAt(m_tree, LabelPoint(c.nItem)));
        // A click on a label leaves no check notification to wait for; the changed selection shows
        // that it has been handled.
        ASSERT_TRUE(PumpUntil([&] { return m_tree.GetSelectedItem() == m_items[c.nItem]; }));
        EXPECT_EQ(m_parent.m_nCheckChanges, 0);
        break;
    case SPACE_BAR:
        m_tree.SelectItem(m_items[c.nItem]);
        m_tree.SetFocus();
        PressKey(m_tree, VK_SPACE);
        EXPECT_EQ(m_parent.m_nCheckChanges, 1);
        break;
    case CALL:
        // The call succeeds even when there is nothing to change, as for a locked item or one that
        // is already checked.
        EXPECT_TRUE(m_tree.CheckItem(m_items[c.nItem], c.nType));
        // Pending messages are handled first, so a notification that had been posted would be
        // counted. Changes made by code are not announced to the parent; those made by the user
        // are.
        PumpPending();
        EXPECT_EQ(m_parent.m_nCheckChanges, 0);
        break;
    }
    EXPECT_EQ(GetStates(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemsTreeCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(ItemsTreeTest, CheckAllAndUnCheckAllLeaveLockedItemsAlone)
{
    m_tree.CheckAll();
    // Data and Mail become 4 because they are checked and have checked items below. The locked
    // System does not keep Data from getting there.
    EXPECT_EQ(GetStates(), (States{4, 4, 2, 2, 2, 5}));
    m_tree.UnCheckAll();
    EXPECT_EQ(GetStates(), (States{1, 1, 1, 1, 1, 5}));
}

TEST_F(ItemsTreeTest, CheckItemChildernGivesDescendantsTheItemsState)
{
    SetStates({1, 2, 1, 1, 1, 5});
    m_tree.CheckItemChildern(m_items[MAIL]);
    // Mail was 2, so Inbox and Sent become 2 as well. Mail then has checked items below and turns
    // to 4, and Data to 3.
    EXPECT_EQ(GetStates(), (States{3, 4, 2, 2, 1, 5}));
    // Unchecking takes Mail from 4 to 3, because its children are still checked. State 3 counts as
    // unchecked, so the next call clears both children and with them Mail and Data.
    m_tree.CheckItem(m_items[MAIL], CItemsTreeWnd::UNCHECK);
    m_tree.CheckItemChildern(m_items[MAIL]);
    EXPECT_EQ(GetStates(), (States{1, 1, 1, 1, 1, 5}));
}

TEST_F(ItemsTreeTest, CheckedItemsAreWalkedInPreOrder)
{
    SetStates({3, 4, 2, 2, 1, 5});
    std::vector<HTREEITEM> walked;
    for (HTREEITEM h = m_tree.GetFirstCheckedItem(); h != nullptr; h = m_tree.GetNextCheckedItem(h))
        walked.push_back(h);
    // Data is 3, which means something below is checked but not Data itself, so the walk skips it.
    // Items in state 2 or 4 are returned.
    EXPECT_EQ(walked, (std::vector<HTREEITEM>{m_items[MAIL], m_items[INBOX], m_items[SENT]}));
    // Sent is the last child of Mail, so the walk climbs to Mail and goes on with its next
    // sibling. From the very last item it ends with null.
    EXPECT_EQ(m_tree.GetNextItemEx(m_items[SENT]), m_items[PICTURES]);
    EXPECT_EQ(m_tree.GetNextItemEx(m_items[SYSTEM]), nullptr);
    EXPECT_TRUE(m_tree.IsItemCheckedOrSubChecked(m_items[DATA]));
    EXPECT_FALSE(m_tree.IsItemChecked(m_items[DATA]));
}

TEST_F(ItemsTreeTest, NullItemsAnswerFalseOrNull)
{
    EXPECT_FALSE(m_tree.CheckItem(nullptr, CItemsTreeWnd::TOGGLE));
    EXPECT_FALSE(m_tree.IsItemChecked(nullptr));
    EXPECT_EQ(m_tree.GetNextItemEx(nullptr), nullptr);
    EXPECT_EQ(m_tree.GetNextCheckedItem(nullptr), nullptr);
    EXPECT_FALSE(m_tree.DeleteItem(nullptr));
}

TEST_F(ItemsTreeTest, RightClickSelectsTheItemAndTellsTheParent)
{
    ASSERT_TRUE(ClickAt(m_tree, LabelPoint(PICTURES), TRUE));
    ASSERT_TRUE(PumpUntil([&] { return !m_parent.m_rightClicks.empty(); }));
    EXPECT_EQ(m_parent.m_rightClicks[0].first, m_items[PICTURES]);
    // The second value is the item data, here 100 + 4.
    EXPECT_EQ(m_parent.m_rightClicks[0].second, 100 + PICTURES);
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items[PICTURES]);
    EXPECT_EQ(::GetFocus(), m_tree.m_hWnd);
    EXPECT_EQ(m_parent.m_nCheckChanges, 0);
}

TEST_F(ItemsTreeTest, F2EditsOnlyRenamableItemsAndTheParentGetsTheNewName)
{
    // Pages whose items may be renamed create their tree with label editing.
    m_tree.ModifyStyle(0, TVS_EDITLABELS);
    m_tree.EnableItemRename(m_items[MAIL], TRUE);
    m_tree.SetFocus();

    m_tree.SelectItem(m_items[INBOX]);
    PressKey(m_tree, VK_F2);
    // The tree style allows editing, but Inbox was not enabled for renaming, so F2 opens no edit
    // box.
    EXPECT_EQ(m_tree.SendMessage(TVM_GETEDITCONTROL), 0);

    m_tree.SelectItem(m_items[MAIL]);
    PressKey(m_tree, VK_F2);
    HWND hEdit = (HWND)m_tree.SendMessage(TVM_GETEDITCONTROL);
    ASSERT_NE(hEdit, nullptr);
    // The edit box accepts at most 127 characters.
    EXPECT_EQ(::SendMessageA(hEdit, EM_GETLIMITTEXT, 0, 0), 127);
    ::SetWindowTextA(hEdit, "Post");
    PressKey(hEdit, VK_RETURN);
    ASSERT_EQ(m_parent.m_renames.size(), 1u);
    EXPECT_EQ(m_parent.m_renames[0].first, "Post");
    EXPECT_EQ(m_parent.m_renames[0].second, 100 + MAIL);
    EXPECT_EQ(m_tree.SendMessage(TVM_GETEDITCONTROL), 0);

    // Esc ends the edit without a new name.
    PressKey(m_tree, VK_F2);
    // The permission lasts beyond the first rename. The handle is asked for again because each
    // edit gets its own edit control.
    hEdit = (HWND)m_tree.SendMessage(TVM_GETEDITCONTROL);
    ASSERT_NE(hEdit, nullptr);
    ::SetWindowTextA(hEdit, "Other");
    PressKey(hEdit, VK_ESCAPE);
    // Still one entry, the earlier "Post": a cancelled edit is not reported to the parent.
    EXPECT_EQ(m_parent.m_renames.size(), 1u);
    EXPECT_EQ(m_tree.SendMessage(TVM_GETEDITCONTROL), 0);
}

// A dialog holding a tree: Enter and Esc would be the dialog's own keys.
class CTreeDialog : public CDialog
{
public:
    int m_nOK = 0;
    int m_nCancel = 0;
    std::vector<std::string> m_renames;
    // The base versions are not called, so the dialog stays open and a stray key shows up only in
    // the count.
    void OnOK() override { ++m_nOK; }
    void OnCancel() override { ++m_nCancel; }

protected:
    afx_msg LRESULT OnItemRenamed(WPARAM wParam, LPARAM)
    {
        m_renames.push_back(reinterpret_cast<LPCSTR>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeDialog, CDialog)
    ON_MESSAGE(WM_TREE_ITEM_RENAMED, OnItemRenamed)
END_MESSAGE_MAP()

TEST_F(ItemsTreeTest, InADialogEnterAndEscEndTheLabelEditNotTheDialog)
{
    CTreeDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_WNDTEST));
    dlg.ShowWindow(SW_SHOW);
    CItemsTreeWnd tree;
    RECT rc = {0, 0, 200, 120};
    ASSERT_TRUE(tree.Create(kTreeStyle | TVS_EDITLABELS, rc, &dlg, kTreeId));
    ASSERT_TRUE(tree.Intilize());
    HTREEITEM hItem = tree.InsertItem("Job");
    tree.EnableItemRename(hItem, TRUE);
    tree.SelectItem(hItem);
    tree.SetFocus();

    // The dialog's keyboard handling turns Enter and Esc into OK and Cancel before a control sees
    // them. While a label is being edited both keys must reach the edit box, so the two counters
    // have to stay at zero.
    PressKey(tree, VK_F2);
    HWND hEdit = (HWND)tree.SendMessage(TVM_GETEDITCONTROL);
    ASSERT_NE(hEdit, nullptr);
    ::SetWindowTextA(hEdit, "Weekly job");
    PressKey(hEdit, VK_RETURN);
    EXPECT_EQ(dlg.m_renames, (std::vector<std::string>{"Weekly job"}));
    EXPECT_EQ(dlg.m_nOK, 0);

    PressKey(tree, VK_F2);
    hEdit = (HWND)tree.SendMessage(TVM_GETEDITCONTROL);
    ASSERT_NE(hEdit, nullptr);
    PressKey(hEdit, VK_ESCAPE);
    EXPECT_EQ(tree.SendMessage(TVM_GETEDITCONTROL), 0);
    EXPECT_EQ(dlg.m_nCancel, 0);
    EXPECT_EQ(dlg.m_renames.size(), 1u);
    // The tree window is destroyed while the dialog that holds it still exists.
    tree.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(ItemsTreeTest, DeleteKeyReachesTheParent)
{
    m_tree.SelectItem(m_items[SENT]);
    m_tree.SetFocus();
    PressKey(m_tree, VK_DELETE);
    EXPECT_EQ(m_parent.m_nDeleteKeys, 1);
    // The key is only reported; the item stays in the tree, and removing it is left to the parent.
    EXPECT_EQ(m_tree.GetCount(), (UINT)ITEM_COUNT);
}

TEST_F(ItemsTreeTest, DeletedItemsCannotBeRenamedAnyMore)
{
    m_tree.ModifyStyle(0, TVS_EDITLABELS);
    m_tree.EnableItemRename(m_items[SENT], TRUE);
    ASSERT_TRUE(m_tree.DeleteItem(m_items[SENT]));
    HTREEITEM hNew = m_tree.InsertItem("New", m_items[MAIL]);
    m_tree.SelectItem(hNew);
    m_tree.SetFocus();
    PressKey(m_tree, VK_F2);
    // A new item may get the old handle value: it must not inherit the permission.
    EXPECT_EQ(m_tree.SendMessage(TVM_GETEDITCONTROL), 0);
}

TEST_F(ItemsTreeTest, ScreenshotShowsEveryStateImage)
{
    // Shows each of the states 1 to 5 at least once.
    SetStates({3, 4, 2, 1, 2, 5});
    m_tree.SetItemBold(m_items[DATA], TRUE);
    m_tree.SetItemColor(m_items[PICTURES], RGB(200, 0, 0));
    // Another item is selected on purpose: a selected label is drawn in the highlight colours,
    // which would hide the red of Pictures.
    m_tree.SelectItem(m_items[SENT]);
    CString path = SaveScreenshot(m_parent, "items_tree");
    ASSERT_FALSE(path.IsEmpty());
    RECT rc;
    ASSERT_TRUE(m_tree.GetItemRect(m_items[PICTURES], &rc, TRUE));
    // The red label: some pixel of its text is red.
    POINT ptTree = {0, 0};
    ::MapWindowPoints(m_tree, nullptr, &ptTree, 1);
    RECT rcParent;
    ::GetWindowRect(m_parent, &rcParent);
    bool bRed = false;
    for (int x = rc.left; x < rc.right && !bRed; ++x) {
        for (int y = rc.top; y < rc.bottom && !bRed; ++y) {
            // The label rectangle is in tree coordinates. Adding the tree's screen position and
            // subtracting the parent window's corner gives the position within the parent's
            // picture.
            COLORREF cr = ScreenshotPixel(m_parent, ptTree.x - rcParent.left + x, ptTree.y - rcParent.top + y);
            // The limits are loose because smoothed letter edges mix the text colour with the
            // background; the colour set above, (200, 0, 0), passes easily.
            bRed = GetRValue(cr) > 150 && GetGValue(cr) < 80 && GetBValue(cr) < 80;
        }
    }
    EXPECT_TRUE(bRed);
}

// Does without the fixture, because the fixture would load the module that holds the bitmap.
TEST(ItemsTreeWithoutResources, IntilizeFailsWhenTheStateImagesAreMissing)
{
    CTreeParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CItemsTreeWnd tree;
    RECT rc = {0, 0, 100, 100};
    ASSERT_TRUE(tree.Create(kTreeStyle, rc, &parent, kTreeId));
    // Neither the test program nor a resource module holds the bitmap.
    EXPECT_FALSE(tree.Intilize());
    EXPECT_EQ(tree.GetImageList(TVSIL_STATE), nullptr);
}

// Selection files

class ItemsTreeFileTest : public ItemsTreeTest
{
protected:
    TempFolder m_folder;
};

TEST_F(ItemsTreeFileTest, RecordArchiveIsTheTextThenTheStateAsFourBytes)
{
    std::string path = m_folder.PathOf("record.bin");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        CCheckStateString record("Mail", 4);
        record.Serialize(ar);
        // Closing the archive writes out what it has buffered. The end of the block then closes
        // the file, so its bytes can be read below.
        ar.Close();
    }
    // One length byte, four letters and four bytes of state, lowest byte first, make 9. The length
    // is passed because the text contains zero bytes, where a plain literal would end.
    EXPECT_EQ(m_folder.ReadBytes("record.bin"), std::string("\x04Mail\x04\x00\x00\x00", 9));
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CCheckStateString loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_strText, "Mail");
    EXPECT_EQ(loaded.m_nState, 4);
}

TEST_F(ItemsTreeFileTest, SelectionFileIsACountThenTaggedRecords)
{
    m_tree.DeleteAllItems();
    HTREEITEM hA = m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, "A", 0, 0, INDEXTOSTATEIMAGEMASK(3),
                                     TVIS_STATEIMAGEMASK, 0, TVI_ROOT, TVI_LAST);
    m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, "b", 0, 0, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK, 0, hA,
                      TVI_LAST);
    // This item has no state image, so it gets no record and the count in the file is two.
    m_tree.InsertItem(TVIF_TEXT, "no box", 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
    ASSERT_TRUE(m_tree.SaveCheckStateToFile(m_folder.PathOf("sel.xsel").c_str()));
    // The first record names its class: the tag FFFF, schema 0, the name length 0x11 = 17, then
    // the name. The second refers back to it with 0x8001. Each record holds a length byte, the
    // item's path and a four-byte state; b under A is stored as the three characters A\b. The
    // sizes add up to 41 bytes. The literals are split so that a following letter such as A or C
    // is not read as part of the hex escape.
    std::string expected("\x02\x00"                                  // two records
                         "\xFF\xFF\x00\x00\x11\x00" "CCheckStateString"  // new class, schema 0
                         "\x01" "A" "\x03\x00\x00\x00"
                         "\x01\x80"                                   // the same class again
                         "\x03" "A\\b" "\x02\x00\x00\x00",
                         2 + 6 + 17 + 6 + 2 + 8);
    EXPECT_EQ(m_folder.ReadBytes("sel.xsel"), expected);
}

TEST_F(ItemsTreeFileTest, LoadRestoresStatesButNotLockedOnes)
{
    SetStates({3, 4, 2, 2, 1, 1});
    std::string path = m_folder.PathOf("sel.xsel");
    ASSERT_TRUE(m_tree.SaveCheckStateToFile(path.c_str()));
    SetStates({1, 1, 1, 1, 2, 5});
    ASSERT_TRUE(m_tree.LoadCheckStateFromFile(path.c_str()));
    // The file holds 1 for both Pictures and System. Pictures goes back from 2 to 1, but System
    // has become locked since the save and keeps its 5.
    EXPECT_EQ(GetStates(), (States{3, 4, 2, 2, 1, 5}));
}

TEST_F(ItemsTreeFileTest, NamedItemsMatchByNameAlsoWhenAddedAfterLoading)
{
    // The given name takes the place of the label path as the key in the file, so the item can be
    // found again under another label.
    m_tree.SetCheckStringState(m_items[PICTURES], "$$PICTURES$$");
    SetStates({3, 1, 1, 1, 2, 5});
    std::string path = m_folder.PathOf("sel.xsel");
    ASSERT_TRUE(m_tree.SaveCheckStateToFile(path.c_str()));

    m_tree.DeleteAllItems();
    HTREEITEM hRoot = m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, "Data", 0, 0, INDEXTOSTATEIMAGEMASK(1),
                                        TVIS_STATEIMAGEMASK, 0, TVI_ROOT, TVI_LAST);
    // No item is called $$PICTURES$$ at this point. The load still succeeds, and its record is
    // kept until such an item turns up.
    ASSERT_TRUE(m_tree.LoadCheckStateFromFile(path.c_str()));
    EXPECT_EQ(m_tree.GetItemCheckState(hRoot), 3);
    HTREEITEM hLate = m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, "My pictures", 0, 0, INDEXTOSTATEIMAGEMASK(1),
                                        TVIS_STATEIMAGEMASK, 0, hRoot, TVI_LAST);
    // Giving the new item its name is what applies the waiting record: the state goes from 1 to 2
    // although the label is now "My pictures".
    m_tree.SetCheckStringState(hLate, "$$PICTURES$$");
    EXPECT_EQ(m_tree.GetItemCheckState(hLate), 2);
}

struct BadFileCase
{
    const char* name;
    // A std::string with an explicit length, because the files contain zero bytes.
    std::string bytes;
};

class ItemsTreeBadFileTest : public ItemsTreeFileTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(ItemsTreeBadFileTest, IsRefusedAndTheTreeStaysAsItWas)
{
    SetStates({3, 3, 2, 1, 1, 5});
    ASSERT_TRUE(m_folder.WriteBytes("bad.xsel", GetParam().bytes));
    EXPECT_FALSE(m_tree.LoadCheckStateFromFile(m_folder.PathOf("bad.xsel").c_str()));
    // Loading is all or nothing: a record that was read before the fault must not have changed any
    // item.
    EXPECT_EQ(GetStates(), (States{3, 3, 2, 1, 1, 5}));
}

// The count, class tag and class name take 2 + 6 + 17 = 25 bytes. The cut file ends at 28, after a
// length of 4 and only two letters. A full record for "Data" needs 1 + 4 + 4 more, so 34 bytes.
// The other two files of that length fail for a state of 9 and for a count of 2 with a single
// record.
const BadFileCase kBadFiles[] = {
    {"Empty", ""},
    {"CutInsideARecord", std::string("\x01\x00\xFF\xFF\x00\x00\x11\x00" "CCheckStateString" "\x04" "Da", 28)},
    {"OtherClass", std::string("\x01\x00\xFF\xFF\x00\x00\x07\x00" "CObList" "\x00\x00", 17)},
    {"StateOutOfRange", std::string("\x01\x00\xFF\xFF\x00\x00\x11\x00" "CCheckStateString" "\x04" "Data"
                                    "\x09\x00\x00\x00", 34)},
    {"MoreRecordsCountedThanWritten", std::string("\x02\x00\xFF\xFF\x00\x00\x11\x00" "CCheckStateString" "\x04"
                                                  "Data" "\x01\x00\x00\x00", 34)},
};

INSTANTIATE_TEST_SUITE_P(Files, ItemsTreeBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// Files the tree saved, then damaged as a crafted or broken file would be: refused with the
// tree as it was, every record read freed once, and the saved file loads again after each.
class ItemsTreeStoredFileTest : public ItemsTreeFileTest
{
protected:
    // Saves the tree as it stands now, so the states have to be set before this is called. The
    // ASSERT works inside the first lambda because that lambda returns nothing.
    StoredStream Saved()
    {
        std::string path = m_folder.PathOf("saved.xsel");
        return StoreAndRecord([&]() { ASSERT_TRUE(m_tree.SaveCheckStateToFile(path.c_str())); },
                              [&]() { return m_folder.ReadBytes("saved.xsel"); });
    }

    StreamReader Reader()
    {
        StreamReader reader;
        reader.load = [this](const std::string& bytes) {
            // If writing the file fails, that also comes back as false, the same as a refused
            // load.
            return m_folder.WriteBytes("in.xsel", bytes) && m_tree.LoadCheckStateFromFile(m_folder.PathOf("in.xsel").c_str());
        };
        reader.state = [this]() {
            std::string text;
            // One digit per item in enum order, for example "332115", so two states of the tree
            // can be compared as text.
            for (int nState : GetStates())
                text += std::to_string(nState);
            return text;
        };
        // A selection of no records: the tree lets go of the ones it loaded.
        reader.clear = [this]() { EXPECT_TRUE(Reader().load(std::string(2, '\0'))); };
        // The clear callback asks for a new reader instead of capturing this local one, which is
        // gone once the function returns. Its two zero bytes are a record count of 0.
        return reader;
    }
};

TEST_F(ItemsTreeStoredFileTest, RecordsNamedTwiceOrCutAreRefusedAndNothingIsFreedTwice)
{
    SetStates({3, 3, 2, 1, 1, 5});
    StoredStream saved = Saved();
    // One record for each item, unchecked and locked ones included.
    ASSERT_EQ(6u, saved.Records().size());
    // Differs from the saved states, so a damaged copy that was applied even in part could be
    // noticed.
    SetStates({1, 1, 1, 1, 2, 5});
    ExpectDamagedCopiesRefused(saved, Reader());
}

TEST_F(ItemsTreeStoredFileTest, MutatedFilesAreRefusedOrLoadedWithoutAFault)
{
    SetStates({3, 3, 2, 1, 1, 5});
    ExpectMutationsRefusedOrLoaded(Saved(), Reader(), 1103, 2000);
}

TEST_F(ItemsTreeFileTest, MissingFileOrFolderFails)
{
    EXPECT_FALSE(m_tree.LoadCheckStateFromFile(m_folder.PathOf("none.xsel").c_str()));
    EXPECT_FALSE(m_tree.SaveCheckStateToFile(m_folder.PathOf("no\\such\\sel.xsel").c_str()));
}

TEST_F(ItemsTreeFileTest, FailedSaveKeepsThePreviousFile)
{
    std::string path = m_folder.PathOf("sel.xsel");
    ASSERT_TRUE(m_tree.SaveCheckStateToFile(path.c_str()));
    std::string before = m_folder.ReadBytes("sel.xsel");
    // The file is held open without sharing: it cannot be replaced now.
    HANDLE hHeld = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    SetStates({3, 4, 2, 2, 1, 5});
    EXPECT_FALSE(m_tree.SaveCheckStateToFile(path.c_str()));
    ::CloseHandle(hHeld);
    EXPECT_EQ(m_folder.ReadBytes("sel.xsel"), before);
    // A failed save must not leave a file with the added .new ending beside the target.
    EXPECT_EQ(::GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The second process of SavedByOneProcessIsLoadedByAnother: its tree is filled in another order.
TEST_F(ItemsTreeTest, DISABLED_LoadSelectionOfTheOtherProcess)
{
    const char* pszIn = getenv("ZELVO_XSEL_IN");
    const char* pszOut = getenv("ZELVO_XSEL_OUT");
    // Both paths come from the test that starts this process. The DISABLED_ prefix keeps this test
    // out of ordinary runs, where the variables are not set.
    ASSERT_TRUE(pszIn != nullptr && pszOut != nullptr);
    m_tree.DeleteAllItems();
    // Pictures and System now come before Mail, and Sent before Inbox, so states matched by
    // position would land on the wrong items. GetStates still answers in enum order, which keeps
    // the text comparable.
    Fill({1, 1, 1, 1, 1, 5}, {DATA, PICTURES, SYSTEM, MAIL, SENT, INBOX});
    ASSERT_TRUE(m_tree.LoadCheckStateFromFile(pszIn));
    std::string text;
    for (int nState : GetStates())
        text += std::to_string(nState);
    FILE* f = fopen(pszOut, "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
}

TEST_F(ItemsTreeFileTest, SavedByOneProcessIsLoadedByAnother)
{
    // Inbox and Sent differ, so mixing the two up in the other process would show.
    SetStates({3, 3, 1, 2, 2, 5});
    std::string in = m_folder.PathOf("sel.xsel");
    std::string out = m_folder.PathOf("states.txt");
    ASSERT_TRUE(m_tree.SaveCheckStateToFile(in.c_str()));
    ::SetEnvironmentVariableA("ZELVO_XSEL_IN", in.c_str());
    ::SetEnvironmentVariableA("ZELVO_XSEL_OUT", out.c_str());
    std::string exe = TestProgramPath();
    ASSERT_FALSE(exe.empty());
    std::string command = "\"" + exe +
                          "\" --gtest_also_run_disabled_tests --gtest_filter=ItemsTreeTest.DISABLED_LoadSelectionOfTheOtherProcess";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // The null environment pointer lets the child inherit this process's variables, including the
    // two paths set above.
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(::WaitForSingleObject(pi.hProcess, kWindowWaitMs), WAIT_OBJECT_0);
    // Starts at 1, so the check below fails if the exit code cannot be read.
    DWORD dwExit = 1;
    ::GetExitCodeProcess(pi.hProcess, &dwExit);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    EXPECT_EQ(dwExit, 0u);
    // An exit code of 0 would also result if the filter matched no test. The text in this file
    // shows that the load really ran.
    EXPECT_EQ(m_folder.ReadBytes("states.txt"), "331225");
}

}  // namespace
