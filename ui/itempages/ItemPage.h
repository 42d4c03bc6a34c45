// CItemPage: the shape every backup and restore page of an item shares. A white page, drawn
// without erasing, under a caption band whose icon button opens the page's help tip; its push
// buttons in the standard look; the tree or check list of the item made over a placeholder control
// and grown with the page. Pages reach their item through the backup manager and report the size
// and count of the choice to the current job's selection summary, which the main window then
// repaints. A page never refuses to be left. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ItemsTreeWnd.h"
#include "controls/CaptionPanel2.h"
#include "controls/ColorLabel.h"
#include "engine/BackupManger.h"
#include "platform/GGroup.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/itempages/ItemPageInfo.h"

#include <initializer_list>

class CItemPage : public CGPageDlg
{
public:
    // The page of the item's type code on the backup or the restore road; nHelpButton opens the
    // help tip.
    CItemPage(UINT nIDTemplate, DWORD nItemCode, BOOL bRestore, UINT nHelpButton);

    BOOL OnKillActive() override;

    // The pane of the help-pane library the help tip shows.
    virtual CString GetHelpPane() const;
    BOOL IsRestorePage() const { return m_bRestore; }
    UINT GetTemplateId() const { return m_nTemplate; }

    // The tree's window style, and the check lists' (with and without sorting by the header).
    static const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS;
    static const DWORD kSortedListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | LVS_REPORT |
                                          LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDRAWFIXED;
    static const DWORD kListStyle = kSortedListStyle | LVS_NOSORTHEADER;
    // The width of a check list's one column.
    static const int kListColumnWidth = 350;

    // The item of the slot as its class; NULL when the program has none there.
    template <class T>
    static T* GetItemOf(CBackupManger::ItemSlot nSlot)
    {
        return dynamic_cast<T*>(GetBackupManager().GetItem(nSlot));
    }
    // The size and count of a category of the current job's summary (category 1 by the name),
    // then the main window's summary repainted.
    static void SetSummary(int nCategory, ULONGLONG uSize, DWORD nCount, LPCSTR pszName = "");

protected:
    // Base initialisation, the white background, the caption band with the help button, and every
    // push button not made another kind of window in the standard look. Pages anchor their
    // controls afterwards.
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The tree over the placeholder control (IDC_ITEM_TREE_FRAME), grown with the page, with its
    // check boxes and the shared item images. On failure the message box says so and FALSE comes
    // back: the page stays empty.
    BOOL CreateItemTree(CItemsTreeWnd& tree);
    // Check all (bCheck) or uncheck all of a tree page; nothing before the tree is made.
    static void CheckAllItems(CItemsTreeWnd& tree, BOOL bCheck);
    // After the user toggled a box: the tree's selected item passes its state to its children.
    static void CarryCheckDown(CItemsTreeWnd& tree);
    // The restore pages' choice: the group frame in the pages' colours, the message under it in red.
    static void StyleChoiceControls(CGGroup& group, CColorLabel& message);
    // Each control keeps its place relative to the anchor points.
    void Anchor(std::initializer_list<UINT> ids, CSize sizeTopLeft, CSize sizeBottomRight = CResizableLayout::kNoAnchor);
    // Shows or hides each control of the page.
    void ShowControls(std::initializer_list<UINT> ids, BOOL bShow);
    // The page's controls while its item's data is found, its notice alone otherwise; bFound back.
    BOOL ShowFoundState(std::initializer_list<UINT> controls, UINT nNotice, BOOL bFound);
    // Repaints the page and its children at once (before a long fill, so that what the page says
    // shows meanwhile).
    void RedrawNow();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    const ItemPageInfo* m_pInfo;   // NULL for a code without a table entry
    CCaptionPanel2 m_caption;
    CStandardButtons m_buttons;

private:
    void PlaceCaption();

    UINT m_nTemplate;
    BOOL m_bRestore;
    UINT m_nHelpButton;
    BOOL m_bInitialised;
};
