/*
 * A tree view whose items keep their check state in the state image bits, with an item's own check
 * held apart from checks below it. CheckItem changes one item and then carries the effect up
 * through its parents, while whole-tree work walks the items with GetNextItemEx. Maps keyed by
 * item handle hold the right to rename, the text attributes and the names for selection files, and
 * deletion clears an item from them. Loaded selection records are kept, so that items named later
 * can still receive their state. Painting goes through a memory bitmap, where labels with
 * attributes are drawn over the control's own.
 */
#include "classlib/ItemsTreeWnd.h"

#include "classlib/ArchiveFile.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"
#include "mfc/File.h"
#include "mfc/OwnedObjectReader.h"
#include "resources/ResourceIds.h"

#include <string>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(CItemsTreeWnd, CTreeCtrl)

BEGIN_MESSAGE_MAP(CItemsTreeWnd, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, OnDeleteTreeItem)
END_MESSAGE_MAP()

namespace {

// Limits only what the user types into the label editor, not text set by the program.
const int kMaxLabelLength = 127;
// Pixels of this colour in the check box bitmap become transparent.
const COLORREF kStateImageMask = RGB(255, 0, 255);

// Tests the item's own check only; STATE_SUB_CHECKED means that just something below it is
// checked.
BOOL IsCheckedState(int nState)
{
    return nState == CItemsTreeWnd::STATE_CHECKED || nState == CItemsTreeWnd::STATE_CHECKED_SUB_CHECKED;
}

BOOL IsCheckedOrSubCheckedState(int nState)
{
    // A range test: it relies on STATE_SUB_CHECKED lying between the two checked states in the
    // enum, so renumbering the states can break it.
    return nState >= CItemsTreeWnd::STATE_CHECKED && nState <= CItemsTreeWnd::STATE_CHECKED_SUB_CHECKED;
}

// A GDI object selected into a device context for the life of the object, then deleted.
class CSelectedFont
{
public:
    CSelectedFont(HDC hDC, HFONT hFont) : m_hDC(hDC), m_hFont(hFont), m_hOld(::SelectObject(hDC, hFont)) {}
    // The old font goes back first, because a font must not be deleted while it is selected in a
    // device context.
    ~CSelectedFont()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
    }
    // A copy would restore and delete the same font a second time.
    CSelectedFont(const CSelectedFont&) = delete;
    CSelectedFont& operator=(const CSelectedFont&) = delete;

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

}  // namespace

CItemsTreeWnd::CItemsTreeWnd()
{
    // The bucket count has to be set while the maps are still empty.
    m_mapItems.InitHashTable(17);
    m_mapAttributes.InitHashTable(17);
}

// Destroying the window here also lets the item deletion notices arrive while the maps they use
// still exist; the base class destructor would run after the maps are gone.
CItemsTreeWnd::~CItemsTreeWnd()
{
    // The window goes first: it must never outlive the state images it shows.
    if (m_hWnd != nullptr)
        DestroyWindow();
    ClearRecords();
}

// Call it once the window exists, since the image list is handed over by a message. The control
// doesn't own a state image list, so m_imageState must live as long as the window.
int CItemsTreeWnd::Intilize()
{
    if (!m_imageState.Create(IDB_CHECK_STATES, 16, 1, kStateImageMask))
        return FALSE;
    SetImageList(m_imageState, TVSIL_STATE);
    return 1;
}

int CItemsTreeWnd::GetItemCheckState(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return STATE_NONE;
    // The state image index sits in bits 12 to 15, so a state of 0x2000 gives 2. Index 0 shows no
    // image, which is how an item goes without a check box.
    return (int)(GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12);
}

void CItemsTreeWnd::SetItemCheckState(HTREEITEM hItem, int nState)
{
    SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK);
}

BOOL CItemsTreeWnd::IsItemChecked(HTREEITEM hItem) const
{
    return hItem != nullptr && IsCheckedState(GetItemCheckState(hItem));
}

BOOL CItemsTreeWnd::IsItemCheckedOrSubChecked(HTREEITEM hItem) const
{
    return hItem != nullptr && IsCheckedOrSubCheckedState(GetItemCheckState(hItem));
}

// Looking at direct children is enough, because a check further down shows in the child as a
// sub-checked state.
BOOL CItemsTreeWnd::AnyChildChecked(HTREEITEM hItem) const
{
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        if (IsCheckedOrSubCheckedState(GetItemCheckState(hChild)))
            return TRUE;
    }
    return FALSE;
}

// TRUE for an item without children. A child that is only sub-checked counts as checked here.
BOOL CItemsTreeWnd::AllChildrenChecked(HTREEITEM hItem) const
{
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        if (!IsCheckedOrSubCheckedState(GetItemCheckState(hChild)))
            return FALSE;
    }
    return TRUE;
}

BOOL CItemsTreeWnd::CheckItem(HTREEITEM hItem, CheckType nType)
{
    if (hItem == nullptr)
        return FALSE;
    int nState = GetItemCheckState(hItem);
    // Such items refuse every change, yet the call still reports success; FALSE is left for a null
    // item or an unknown type.
    if (nState == STATE_LOCKED || nState == STATE_NONE)
        return TRUE;
    int nNew = nState;
    switch (nType) {
    case CHECK:
        // An item that already has the wanted check returns early, without touching its parents.
        if (IsCheckedState(nState))
            return TRUE;
        nNew = nState == STATE_UNCHECKED ? STATE_CHECKED : STATE_CHECKED_SUB_CHECKED;
        break;
    case UNCHECK:
        if (!IsCheckedState(nState))
            return TRUE;
        nNew = nState == STATE_CHECKED ? STATE_UNCHECKED : STATE_SUB_CHECKED;
        break;
    case TOGGLE:
        // Flips the item's own check and keeps the part about its children: STATE_SUB_CHECKED
        // becomes STATE_CHECKED_SUB_CHECKED and back.
        nNew = nState == STATE_UNCHECKED ? STATE_CHECKED
             : nState == STATE_CHECKED   ? STATE_UNCHECKED
             : nState == STATE_SUB_CHECKED ? STATE_CHECKED_SUB_CHECKED
                                           : STATE_SUB_CHECKED;
        break;
    case RECOMPUTE: {
        // Locked children count as selected below, as other states than 0 and 1 do.
        BOOL bBelow = FALSE;
        for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
            int nChild = GetItemCheckState(hChild);
            if (nChild != STATE_NONE && nChild != STATE_UNCHECKED)
                bBelow = TRUE;
        }
        // Only the part about the children is rebuilt; the item's own check is kept.
        if (bBelow)
            nNew = IsCheckedState(nState) ? STATE_CHECKED_SUB_CHECKED : STATE_SUB_CHECKED;
        else
            nNew = IsCheckedState(nState) ? STATE_CHECKED : STATE_UNCHECKED;
        break;
    }
    default:
        return FALSE;
    }
    SetItemCheckState(hItem, nNew);
    // Any state but STATE_UNCHECKED still means a check at or below the item. Unchecking an item
    // with checked children therefore gives STATE_SUB_CHECKED and is carried up as a check.
    if (nNew == STATE_UNCHECKED)
        CarryUncheckUp(hItem);
    else
        CarryCheckUp(hItem);
    return TRUE;
}

// Works from the bottom up, because each parent is judged by the state its child has just
// received. With a sub-checked root R, a sub-checked P as its only child and one checked leaf
// below P, unchecking the leaf makes P unchecked, and then R finds no checked child and becomes
// unchecked too.
void CItemsTreeWnd::CarryUncheckUp(HTREEITEM hItem)
{
    for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent)) {
        int nState = GetItemCheckState(hParent);
        if (AnyChildChecked(hParent)) {
            // With a mix of checked and unchecked children the parent drops to STATE_SUB_CHECKED,
            // losing a check of its own. The walk can stop, since this parent still counts as
            // checked for those above it.
            if (!AllChildrenChecked(hParent) && nState != STATE_LOCKED && nState != STATE_NONE)
                SetItemCheckState(hParent, STATE_SUB_CHECKED);
            return;
        }
        if (nState == STATE_SUB_CHECKED)
            SetItemCheckState(hParent, STATE_UNCHECKED);
        else if (nState == STATE_CHECKED_SUB_CHECKED)
            SetItemCheckState(hParent, STATE_CHECKED);
    }
}

// Takes a parent with two unchecked children from STATE_UNCHECKED to STATE_SUB_CHECKED when the
// first is checked, and to STATE_CHECKED_SUB_CHECKED when the second follows. Locked parents and
// those without a box are passed over, but the walk goes on to the root above them.
void CItemsTreeWnd::CarryCheckUp(HTREEITEM hItem)
{
    for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent)) {
        int nState = GetItemCheckState(hParent);
        if (nState == STATE_UNCHECKED)
            SetItemCheckState(hParent, STATE_SUB_CHECKED);
        else if (nState == STATE_CHECKED)
            SetItemCheckState(hParent, STATE_CHECKED_SUB_CHECKED);
        else if (nState == STATE_SUB_CHECKED && AllChildrenChecked(hParent))
            SetItemCheckState(hParent, STATE_CHECKED_SUB_CHECKED);
    }
}

// Gives tree order, parents before their children: first the first child, else the next sibling of
// the item or of its nearest ancestor that has one. The walk includes collapsed branches and runs
// on into later top-level items.
HTREEITEM CItemsTreeWnd::GetNextItemEx(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    if (HTREEITEM hChild = GetChildItem(hItem))
        return hChild;
    for (HTREEITEM hUp = hItem; hUp != nullptr; hUp = GetParentItem(hUp)) {
        if (HTREEITEM hNext = GetNextSiblingItem(hUp))
            return hNext;
    }
    return nullptr;
}

HTREEITEM CItemsTreeWnd::GetFirstCheckedItem() const
{
    HTREEITEM hRoot = GetRootItem();
    // An empty tree also returns here, with nullptr.
    if (hRoot == nullptr || IsItemChecked(hRoot))
        return hRoot;
    return GetNextCheckedItem(hRoot);
}

HTREEITEM CItemsTreeWnd::GetNextCheckedItem(HTREEITEM hItem) const
{
    for (HTREEITEM hNext = GetNextItemEx(hItem); hNext != nullptr; hNext = GetNextItemEx(hNext)) {
        if (IsItemChecked(hNext))
            return hNext;
    }
    return nullptr;
}

void CItemsTreeWnd::CheckAll()
{
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextItemEx(hItem)) {
        // TOGGLE would clear an item that is already checked, so those are skipped. Locked items
        // stay as they are.
        if (!IsItemChecked(hItem))
            CheckItem(hItem, TOGGLE);
    }
}

void CItemsTreeWnd::UnCheckAll()
{
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextItemEx(hItem)) {
        // A STATE_SUB_CHECKED item is passed over because toggling it would check it.
        if (IsItemChecked(hItem))
            CheckItem(hItem, TOGGLE);
    }
}

void CItemsTreeWnd::CheckItemChildern(HTREEITEM hItem)
{
    // The wanted value is read once, before any child changes: carrying a change up can alter the
    // state of hItem itself during the walk.
    if (hItem != nullptr)
        ToggleSubtree(hItem, IsItemChecked(hItem));
}

void CItemsTreeWnd::ToggleSubtree(HTREEITEM hItem, BOOL bChecked)
{
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        // The comparison works because both sides are plain TRUE or FALSE; another nonzero value
        // in bChecked would toggle the wrong items.
        if (IsItemChecked(hChild) != bChecked)
            CheckItem(hChild, TOGGLE);
        ToggleSubtree(hChild, bChecked);
    }
}

void CItemsTreeWnd::SendNotifyCheckChange()
{
    // The header names the tree by its control id, so the parent's handler for this control
    // receives it.
    NMHDR hdr = {};
    // SendMessage returns only after the parent has handled the notice, so a header on the stack
    // lives long enough.
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    hdr.code = CHECK_CHANGE_NOTIFY;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, CHECK_CHANGE_NOTIFY, (LPARAM)&hdr);
}

// The control may give a freed handle to a new item, which would inherit the old one's attributes,
// name and right to rename if the entries stayed. Forgetting an item twice does no harm.
void CItemsTreeWnd::ForgetItem(HTREEITEM hItem)
{
    m_mapItems.RemoveKey(hItem);
    m_mapAttributes.RemoveKey(hItem);
    m_mapNames.RemoveKey(hItem);
}

BOOL CItemsTreeWnd::DeleteItem(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return FALSE;
    // Deleting notifies TVN_DELETEITEM for the item and all below it; the maps forget them there too.
    ForgetItem(hItem);
    return CTreeCtrl::DeleteItem(hItem);
}

BOOL CItemsTreeWnd::DeleteAllItems()
{
    BOOL bDone = CTreeCtrl::DeleteAllItems();
    m_mapItems.RemoveAll();
    m_mapAttributes.RemoveAll();
    m_mapNames.RemoveAll();
    return bDone;
}

BOOL CItemsTreeWnd::OnDeleteTreeItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    ForgetItem(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemOld.hItem);
    *pResult = 0;
    // The parent may free what it keeps for the item too.
    return FALSE;
}

void CItemsTreeWnd::SetItemBold(HTREEITEM hItem, BOOL bBold)
{
    if (hItem != nullptr)
        SetItemState(hItem, bBold ? TVIS_BOLD : 0, TVIS_BOLD);
}

BOOL CItemsTreeWnd::IsItemBold(HTREEITEM hItem) const
{
    return hItem != nullptr && (GetItemState(hItem, TVIS_BOLD) & TVIS_BOLD) != 0;
}

void CItemsTreeWnd::SetItemColor(HTREEITEM hItem, COLORREF crText)
{
    if (hItem == nullptr)
        return;
    // The entry is created when missing; a font set earlier stays in it. A colour of -1 draws in
    // the system's window text colour.
    m_mapAttributes[hItem].crText = crText;
    Invalidate();
}

void CItemsTreeWnd::SetItemFont(HTREEITEM hItem, const LOGFONTA& font)
{
    if (hItem == nullptr)
        return;
    CTextAttributes& attributes = m_mapAttributes[hItem];
    attributes.font = font;
    attributes.bFontSet = TRUE;
    Invalidate();
}

void CItemsTreeWnd::EnableItemRename(HTREEITEM hItem, BOOL bEnable)
{
    if (hItem == nullptr)
        return;
    // Being in the map is the permission, which OnBeginLabelEdit looks up; the stored number is
    // not used.
    if (bEnable)
        m_mapItems[hItem] = 1;
    else
        m_mapItems.RemoveKey(hItem);
}

void CItemsTreeWnd::EnableCheckBoxs(BOOL bEnable)
{
    // Only the images are taken away. The state bits stay in the items, so enabling the boxes
    // again shows the same checks.
    SetImageList(bEnable ? m_imageState.m_hImageList : nullptr, TVSIL_STATE);
}

void CItemsTreeWnd::ExpandBranch(HTREEITEM hItem)
{
    if (hItem == nullptr || !ItemHasChildren(hItem))
        return;
    // The children are read after expanding, so those the parent window adds during the expansion
    // are opened too.
    Expand(hItem, TVE_EXPAND);
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        ExpandBranch(hChild);
}

// Selection files

CString CItemsTreeWnd::ItemKey(HTREEITEM hItem) const
{
    CString strName;
    if (m_mapNames.Lookup(hItem, strName))
        return strName;
    CString strKey = GetItemText(hItem);
    // Without a set name the key is the path of labels from the top, as in "Root\Branch\Leaf".
    // Renaming or moving an item thus changes its key, and twins under one parent share theirs.
    for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent))
        strKey = GetItemText(hParent) + "\\" + strKey;
    return strKey;
}

// Lets an item added after a selection was loaded still pick up its saved state, as the loaded
// records are kept. Being a single-item call, it takes the first record with that name.
void CItemsTreeWnd::SetCheckStringState(HTREEITEM hItem, const CString& strName)
{
    if (hItem == nullptr)
        return;
    m_mapNames[hItem] = strName;
    ApplyRecords(hItem);
}

// The array holds bare pointers, so each record is deleted before the array is emptied.
void CItemsTreeWnd::ClearRecords()
{
    for (INT_PTR i = 0; i < m_arrCheckStates.GetSize(); ++i)
        delete m_arrCheckStates[i];
    m_arrCheckStates.RemoveAll();
}

void CItemsTreeWnd::ApplyRecords(HTREEITEM hOnly)
{
    // Records with the same text go, in file order, to the items with that text in tree order.
    std::unordered_map<std::string, std::vector<int>> states;
    for (INT_PTR i = 0; i < m_arrCheckStates.GetSize(); ++i) {
        const auto* pRecord = static_cast<const CCheckStateString*>(m_arrCheckStates[i]);
        states[std::string(pRecord->m_strText)].push_back(pRecord->m_nState);
    }
    if (states.empty())
        return;
    std::unordered_map<std::string, size_t> used;
    HTREEITEM hFirst = hOnly != nullptr ? hOnly : GetRootItem();
    for (HTREEITEM hItem = hFirst; hItem != nullptr; hItem = hOnly != nullptr ? nullptr : GetNextItemEx(hItem)) {
        std::string key(ItemKey(hItem));
        auto found = states.find(key);
        if (found == states.end())
            continue;
        // Counts the records of this key used so far. With two records for "A", checked then
        // unchecked, the first item "A" is checked, the second unchecked and a third keeps its
        // state. A locked item uses up its record too, so the twins after it keep their places.
        size_t& nNext = used[key];
        if (nNext >= found->second.size())
            continue;
        int nSaved = found->second[nNext++];
        int nState = GetItemCheckState(hItem);
        if (nState == STATE_NONE || nState == STATE_LOCKED || nSaved == STATE_NONE || nSaved == STATE_LOCKED)
            continue;
        // Set directly, not through CheckItem: the saved states of the parents already include
        // what lies below them, and carrying up would change them again.
        SetItemCheckState(hItem, nSaved);
    }
}

BOOL CItemsTreeWnd::SaveCheckStateToFile(const CString& strPath)
{
    CObArray records;
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextItemEx(hItem)) {
        // Items without a box leave no record; locked ones do, though loading won't apply a locked
        // state.
        int nState = GetItemCheckState(hItem);
        if (nState != STATE_NONE)
            records.Add(new CCheckStateString(ItemKey(hItem), nState));
    }
    // Written beside the old file and put in its place only when complete, so a failed save
    // leaves the previous selection whole.
    BOOL bSaved = SaveArchiveFile(strPath, [&records](CArchive& ar) { records.Serialize(ar); }) == archiveFileSaved;
    // The records were made only for this save and are freed whether it worked or not.
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
    return bSaved;
}

BOOL CItemsTreeWnd::LoadCheckStateFromFile(const CString& strPath)
{
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::load);
        // Read whole and checked before the records held so far go.
        COwnedObjectReader reader(ar, RUNTIME_CLASS(CCheckStateString));
        reader.ReadArray();
        for (INT_PTR i = 0; i < reader.GetCount(); ++i) {
            int nState = static_cast<CCheckStateString*>(reader.GetAt(i))->m_nState;
            // One bad state rejects the whole file, before ClearRecords, so the old records and
            // the checks on screen stay.
            if (nState < STATE_NONE || nState > STATE_LOCKED)
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        ClearRecords();
        reader.TakeAll(m_arrCheckStates);
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    // The archive ended with the try block, so nothing uses the file any more when it is closed.
    file.Abort();
    ApplyRecords(nullptr);
    return TRUE;
}

// Mouse and keyboard

void CItemsTreeWnd::ToggleByUser(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return;
    CheckItem(hItem, TOGGLE);
    SendNotifyCheckChange();
}

void CItemsTreeWnd::OnLButtonDown(UINT, POINT point)
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(point, &nFlags);
    // Default is called only for clicks outside the check box; a click on the box is handled here
    // entirely, so the control adds no action of its own.
    if (hItem == nullptr || (nFlags & TVHT_ONITEMSTATEICON) == 0) {
        Default();
        return;
    }
    SelectItem(hItem);
    SetFocus();
    ToggleByUser(hItem);
}

void CItemsTreeWnd::OnRButtonDown(UINT, POINT point)
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(point, &nFlags);
    if (hItem == nullptr || (nFlags & TVHT_ONITEM) == 0) {
        Default();
        return;
    }
    // Selected first, so the parent finds the clicked item as the current one when the message
    // arrives. The handle isn't used after the message, so the parent may delete the item while
    // handling it.
    SelectItem(hItem);
    ::SendMessageA(::GetParent(m_hWnd), WM_TREE_ITEM_RCLICK, (WPARAM)hItem, (LPARAM)GetItemData(hItem));
    SetFocus();
}

void CItemsTreeWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_SPACE:
        // Without a selection this passes nullptr, and neither a change nor a notice follows.
        ToggleByUser(GetSelectedItem());
        break;
    case VK_F2:
        // This only asks for editing; OnBeginLabelEdit refuses it for items without the right to
        // rename.
        if (HTREEITEM hItem = GetSelectedItem())
            EditLabel(hItem);
        break;
    // The tree removes nothing itself; the parent decides what the key does.
    case VK_DELETE:
        ::SendMessageA(::GetParent(m_hWnd), WM_TREE_DELETE_KEY, 0, 0);
        break;
    default:
        Default();
        break;
    }
}

void CItemsTreeWnd::OnChar(UINT nChar, UINT, UINT)
{
    // The space bar toggles; it must not also start an incremental search.
    if (nChar != ' ')
        Default();
}

BOOL CItemsTreeWnd::PreTranslateMessage(MSG* pMsg)
{
    HWND hEdit = (HWND)SendMessage(TVM_GETEDITCONTROL);
    if (hEdit != nullptr && pMsg->hwnd == hEdit && pMsg->message == WM_KEYDOWN) {
        // A dialog would take Enter and Esc for its buttons and Delete or Ctrl shortcuts for
        // itself: while a label is edited they belong to the edit control.
        UINT nKey = (UINT)pMsg->wParam;
        // A negative key state means that Ctrl is held down. The message is dispatched here and
        // reported as handled, so that it isn't processed a second time.
        if (nKey == VK_RETURN || nKey == VK_ESCAPE || nKey == VK_DELETE || ::GetKeyState(VK_CONTROL) < 0) {
            ::TranslateMessage(pMsg);
            ::DispatchMessageA(pMsg);
            return TRUE;
        }
    }
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

void CItemsTreeWnd::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    HTREEITEM hItem = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item.hItem;
    int nValue = 0;
    // TRUE as the result cancels the editing.
    if (!m_mapItems.Lookup(hItem, nValue)) {
        *pResult = TRUE;
        return;
    }
    if (HWND hEdit = (HWND)SendMessage(TVM_GETEDITCONTROL))
        ::SendMessageA(hEdit, EM_LIMITTEXT, kMaxLabelLength, 0);
    *pResult = FALSE;
}

void CItemsTreeWnd::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item;
    // The text is null when the user cancelled, and an empty name is ignored as well. The pointer
    // is good only during this message, so the parent must copy the name to keep it.
    if (item.pszText != nullptr && item.pszText[0] != '\0') {
        ::SendMessageA(::GetParent(m_hWnd), WM_TREE_ITEM_RENAMED, (WPARAM)item.pszText,
                       (LPARAM)GetItemData(item.hItem));
    }
    // The parent renames the item when it accepts the name.
    *pResult = FALSE;
}

// Painting

LRESULT CItemsTreeWnd::OnEraseBackground(WPARAM, LPARAM)
{
    // The whole area is painted from the memory bitmap.
    return 1;
}

LRESULT CItemsTreeWnd::OnPaintMessage(WPARAM wParam, LPARAM)
{
    // A nonzero wParam is a device context supplied by the caller, and the control paints straight
    // into that.
    if (wParam != 0)
        return Default();
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rcClient;
    GetClientRect(&rcClient);
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rcClient.right, rcClient.bottom);
    // If either object can't be made, nothing is drawn, but BeginPaint and EndPaint still clear
    // the update region, so WM_PAINT doesn't keep coming back.
    if (hMemDC != nullptr && hBitmap != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        ::FillRect(hMemDC, &rcClient, ::GetSysColorBrush(COLOR_WINDOW));
        // This goes to the control's own procedure, which takes the device context from wParam,
        // and so doesn't re-enter this handler. The attributes must follow it, as they are painted
        // over its labels.
        DefWindowProc(WM_PAINT, (WPARAM)hMemDC, 0);
        DrawTextAttributes(hMemDC);
        ::BitBlt(hDC, 0, 0, rcClient.right, rcClient.bottom, hMemDC, 0, 0, SRCCOPY);
        ::SelectObject(hMemDC, hOld);
    }
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    if (hMemDC != nullptr)
        ::DeleteDC(hMemDC);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

void CItemsTreeWnd::DrawTextAttributes(HDC hDC)
{
    if (m_mapAttributes.IsEmpty())
        return;
    RECT rcClient;
    GetClientRect(&rcClient);
    BOOL bFocused = ::GetFocus() == m_hWnd;
    HFONT hTreeFont = (HFONT)SendMessage(WM_GETFONT);
    for (HTREEITEM hItem = GetFirstVisibleItem(); hItem != nullptr; hItem = GetNextVisibleItem(hItem)) {
        RECT rc;
        // The next visible item may lie below the window, since the term covers all items in
        // expanded branches; the first one past the bottom edge ends the walk.
        if (!GetItemRect(hItem, &rc, TRUE) || rc.top >= rcClient.bottom)
            break;
        CTextAttributes attributes;
        if (!m_mapAttributes.Lookup(hItem, attributes))
            continue;
        UINT nState = GetItemState(hItem, TVIS_SELECTED | TVIS_DROPHILITED | TVIS_BOLD);
        // With the focus, the control's highlight is left alone. Without it, a selected item is
        // drawn in its own colours like the rest.
        if ((nState & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0 && bFocused)
            continue;
        LOGFONTA font = attributes.font;
        // An item with only a colour starts from the tree's font, or the stock GUI font when the
        // tree has none set.
        if (!attributes.bFontSet)
            ::GetObjectA(hTreeFont != nullptr ? (HGDIOBJ)hTreeFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
        // The bold state wins over the weight in a font set for the item.
        if (nState & TVIS_BOLD)
            font.lfWeight = FW_BOLD;
        // Lives for one turn of the loop, so each item's font is deselected and deleted before the
        // next is made.
        CSelectedFont selected(hDC, ::CreateFontIndirectA(&font));
        ::SetTextColor(hDC, attributes.crText == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOWTEXT) : attributes.crText);
        ::SetBkColor(hDC, ::GetSysColor(COLOR_WINDOW));
        ::SetBkMode(hDC, OPAQUE);
        ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_WINDOW));
        CString strText = GetItemText(hItem);
        ::TextOutA(hDC, rc.left + 2, rc.top + 1, strText, strText.GetLength());
    }
}
