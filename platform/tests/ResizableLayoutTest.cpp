// The resizable layout in a real dialog: each kind of anchor after the dialog grows, the smallest
// size, anchors given up; and the list box whose horizontal extent follows its widest entry.
#include "platform/HListBox.h"
#include "platform/ResizableDialog.h"
#include "platform/tests/ResizableTestIds.h"

#include "mfc/Rect.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Layout = CResizableLayout;

class CTestResizableDialog : public CResizableDialog
{
public:
    CTestResizableDialog() : CResizableDialog(IDD_RESIZABLE_TEST) {}

    BOOL OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        m_list.SubclassDlgItem(IDC_RESIZABLE_LIST, this);
        m_ownerDrawn.SubclassDlgItem(IDC_RESIZABLE_WIDE, this);
        AddAnchor(IDC_RESIZABLE_LIST, Layout::kTopLeft, Layout::kBottomRight);
        AddAnchor(IDC_RESIZABLE_PATH, Layout::kBottomLeft, Layout::kBottomRight);
        AddAnchor(IDC_RESIZABLE_MIDDLE, CSize(50, 100));
        AddAnchor(IDC_RESIZABLE_FIXED, Layout::kBottomLeft);
        AddAnchor(IDOK, Layout::kBottomRight);
        AddAnchor(IDCANCEL, Layout::kBottomRight);
        // Anchored, then given up: it stays where it is.
        AddAnchor(IDC_RESIZABLE_LABEL, Layout::kBottomRight);
        RemoveAnchor(IDC_RESIZABLE_LABEL);
        return TRUE;
    }

    CHListBox m_list;
    CHListBox m_ownerDrawn;
};

class ResizableLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_RESIZABLE_TEST));
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CRect ControlRect(int nID) const
    {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(m_dlg.m_hWnd, nID), &rect);
        m_dlg.ScreenToClient(rect);
        return rect;
    }
    std::map<int, CRect> AllRects() const
    {
        std::map<int, CRect> rects;
        for (int nID : {IDC_RESIZABLE_LABEL, IDC_RESIZABLE_LIST, IDC_RESIZABLE_PATH, IDC_RESIZABLE_MIDDLE,
                        IDC_RESIZABLE_FIXED, IDOK, IDCANCEL})
            rects[nID] = ControlRect(nID);
        return rects;
    }
    void ResizeBy(int dx, int dy)
    {
        CRect rect;
        m_dlg.GetWindowRect(rect);
        m_dlg.SetWindowPos(nullptr, 0, 0, rect.Width() + dx, rect.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
        PumpPending();
    }
    LRESULT Extent(const CHListBox& list) const { return list.SendMessage(LB_GETHORIZONTALEXTENT); }

    CTestResizableDialog m_dlg;
};

TEST_F(ResizableLayoutTest, EachAnchorKeepsItsDistancesWhenTheDialogGrows)
{
    std::map<int, CRect> before = AllRects();
    ResizeBy(120, 80);
    const struct
    {
        int nID;
        CRect shift;  // left, top, right, bottom moved by
        const char* what;
    } cases[] = {
        {IDC_RESIZABLE_LIST, CRect(0, 0, 120, 80), "grows both ways"},
        {IDC_RESIZABLE_PATH, CRect(0, 80, 120, 80), "stays at the bottom and grows in width"},
        {IDC_RESIZABLE_MIDDLE, CRect(60, 80, 60, 80), "follows the middle of the bottom edge"},
        {IDC_RESIZABLE_FIXED, CRect(0, 80, 0, 80), "keeps to the bottom-left corner"},
        {IDOK, CRect(120, 80, 120, 80), "keeps to the bottom-right corner"},
        {IDCANCEL, CRect(120, 80, 120, 80), "keeps to the bottom-right corner"},
        {IDC_RESIZABLE_LABEL, CRect(0, 0, 0, 0), "no longer anchored"},
    };
    std::map<int, CRect> after = AllRects();
    for (const auto& c : cases) {
        const CRect& b = before[c.nID];
        const CRect& a = after[c.nID];
        EXPECT_EQ(c.shift, CRect(a.left - b.left, a.top - b.top, a.right - b.right, a.bottom - b.bottom)) << c.what;
    }
    SaveScreenshot(m_dlg.m_hWnd, "resizable_dialog_grown");

    // Back to the size it opened with: every control where it was laid out.
    ResizeBy(-120, -80);
    EXPECT_EQ(before, AllRects());
}

TEST_F(ResizableLayoutTest, TheDialogCannotBeMadeSmallerThanItsLayout)
{
    CRect opened;
    m_dlg.GetWindowRect(opened);
    MINMAXINFO info = {};
    m_dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(opened.Width(), info.ptMinTrackSize.x);
    EXPECT_EQ(opened.Height(), info.ptMinTrackSize.y);

    // Asked for a smaller size, it keeps the size it opened with.
    ::MoveWindow(m_dlg.m_hWnd, opened.left, opened.top, opened.Width() - 60, opened.Height() - 40, TRUE);
    CRect now;
    m_dlg.GetWindowRect(now);
    EXPECT_EQ(opened.Size(), now.Size());
}

// A child window (as a page in its host) has no smallest size of its own: made smaller than its
// layout, its controls stay where the layout put them.
class CLayoutPane : public CWnd, public CResizableLayout
{
protected:
    CWnd* GetResizableWnd() override { return this; }
};

TEST_F(ResizableLayoutTest, BelowItsLayoutSizeAPaneLeavesItsControlsInPlace)
{
    CLayoutPane pane;
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &m_dlg, 100));
    CWnd button;
    ASSERT_TRUE(button.Create("BUTTON", "Go", WS_CHILD | WS_VISIBLE, CRect(140, 70, 190, 90), &pane, 101));
    pane.AddAnchor(button.m_hWnd, Layout::kBottomRight);
    EXPECT_EQ(CSize(200, 100), pane.GetLayoutSize());
    auto buttonRect = [&] {
        CRect rect;
        button.GetWindowRect(rect);
        pane.ScreenToClient(rect);
        return rect;
    };
    const struct
    {
        CSize size;
        CRect expected;
    } cases[] = {
        {CSize(260, 130), CRect(200, 100, 250, 120)},
        {CSize(120, 60), CRect(140, 70, 190, 90)},
        {CSize(150, 130), CRect(140, 100, 190, 120)},
    };
    for (const auto& c : cases) {
        pane.SetWindowPos(nullptr, 0, 0, c.size.cx, c.size.cy, SWP_NOMOVE | SWP_NOZORDER);
        pane.ArrangeLayout();
        EXPECT_EQ(c.expected, buttonRect()) << c.size.cx << " x " << c.size.cy;
    }
    pane.DestroyWindow();
}

TEST_F(ResizableLayoutTest, TheListScrollsAsFarAsItsWidestEntry)
{
    CHListBox& list = m_dlg.m_list;
    EXPECT_EQ(0, Extent(list));
    list.AddString("C:\\Data");
    LRESULT nShort = Extent(list);
    EXPECT_GT(nShort, 0);
    const char* pszLong =
        "C:\\Documents and Settings\\A user with a long name\\My Documents\\Projects\\2024\\Reports\\Quarterly";
    // Entries inserted through the list's own messages count as well.
    list.SendMessage(LB_INSERTSTRING, 0, (LPARAM)pszLong);
    LRESULT nLong = Extent(list);
    CRect client;
    list.GetClientRect(client);
    EXPECT_GT(nLong, client.Width());
    EXPECT_EQ(nLong, list.GetWidestEntry());
    SaveScreenshot(m_dlg.m_hWnd, "hlistbox_long_entry");

    list.DeleteString(0);
    EXPECT_EQ(nShort, Extent(list));
    list.ResetContent();
    EXPECT_EQ(0, Extent(list));

    // An owner-drawn list without texts keeps item data in their place: nothing to measure.
    m_dlg.m_ownerDrawn.SendMessage(LB_ADDSTRING, 0, (LPARAM)0x1234);
    EXPECT_EQ(0, Extent(m_dlg.m_ownerDrawn));
}

}  // namespace
