/*
 * Shows the registry as a tree that is filled one branch at a time. InitRoots puts in the fixed
 * top items, each root key with a placeholder child that gives it an expand button. When a branch
 * opens, OnItemExpanding swaps the placeholder for the real subkeys: GetItemPath turns the item
 * into a path, ExpandKey opens the key and AddSubkeys lists it. No key handle is kept between
 * expansions, so the item texts must stay the exact key names. Right clicks are only recorded, for
 * the host to act on.
 */
#include "controls/registryxmlTree.h"

#include "mfc/Bitmap.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(registryxmlTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(registryxmlTree, CTreeCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
END_MESSAGE_MAP()

namespace {

const char kComputer[] = "My Computer";
const char kPlaceholderText[] = "faked item";
// The item data of the placeholder: a key named like its text is a real key.
const LPARAM kPlaceholderData = 1;
// Positions in the image strip, whose images are 16 wide: imageComputer starts at pixel 64.
enum { imageKey = 0, imageOpenKey = 1, imageComputer = 4 };

struct RootKey
{
    const char* pszName;
    HKEY hKey;
};
// The names serve both as item texts and as the first part of a path, which ExpandKey looks up
// here to get the handle.
const RootKey kRootKeys[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

// A registry key closed on every path.
class CRegKeyHolder
{
public:
    CRegKeyHolder() = default;
    ~CRegKeyHolder()
    {
        if (m_hKey != nullptr)
            ::RegCloseKey(m_hKey);
    }
    // A copy would close the same key twice.
    CRegKeyHolder(const CRegKeyHolder&) = delete;
    CRegKeyHolder& operator=(const CRegKeyHolder&) = delete;
    HKEY m_hKey = nullptr;
};

// A key that cannot be opened counts as having no subkeys, so it gets no placeholder and no expand
// button.
BOOL HasSubkeys(HKEY hParent, LPCSTR pszName)
{
    CRegKeyHolder key;
    if (::RegOpenKeyExA(hParent, pszName, 0, KEY_READ, &key.m_hKey) != ERROR_SUCCESS)
        return FALSE;
    DWORD nSubkeys = 0;
    return ::RegQueryInfoKeyA(key.m_hKey, nullptr, nullptr, nullptr, &nSubkeys, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           nSubkeys > 0;
}

}  // namespace

BOOL registryxmlTree::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    return CTreeCtrl::PreCreateWindow(cs);
}

int registryxmlTree::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    CBitmap bitmap;
    // Magenta in the bitmap becomes transparent. If the list or the bitmap fails, the tree is
    // still filled, just without images.
    if (m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 30, 10) && bitmap.LoadBitmap(IDB_REGISTRY_TREE)) {
        m_images.Add(&bitmap, RGB(255, 0, 255));
        SetImageList(m_images.m_hImageList, TVSIL_NORMAL);
    }
    m_bRightClicked = FALSE;
    InitRoots();
    return 0;
}

HTREEITEM registryxmlTree::InsertKey(HTREEITEM hParent, LPCSTR pszText, int nImage, int nSelectedImage, LPARAM lParam)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    // Keeps the keys in the order in which they are inserted.
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(pszText);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

void registryxmlTree::AddPlaceholder(HTREEITEM hParent)
{
    InsertKey(hParent, kPlaceholderText, imageComputer, imageComputer, kPlaceholderData);
}

BOOL registryxmlTree::IsPlaceholder(HTREEITEM hItem) const
{
    return hItem != nullptr && GetItemData(hItem) == (DWORD_PTR)kPlaceholderData;
}

// Nothing is removed first, so calling it on a filled tree adds a second root.
void registryxmlTree::InitRoots(BOOL bExpand)
{
    HTREEITEM hRoot = InsertKey(TVI_ROOT, kComputer, imageComputer, imageComputer);
    for (const RootKey& root : kRootKeys) {
        HTREEITEM hKey = InsertKey(hRoot, root.pszName, imageKey, imageOpenKey);
        // The root keys get their placeholder unchecked; whether they have subkeys shows on the
        // first expansion.
        if (hKey != nullptr)
            AddPlaceholder(hKey);
    }
    if (bExpand)
        Expand(hRoot, TVE_EXPAND);
    m_nSpare1 = 0;
    m_nSpare2 = 0;
}

CString registryxmlTree::GetItemPath(HTREEITEM hItem) const
{
    CString strPath;
    // Climbs from the item and stops at the one without a parent, which is left out. From Software
    // the path grows from "Software" to "HKEY_CURRENT_USER\Software"; the top item itself gives an
    // empty path.
    for (HTREEITEM h = hItem; h != nullptr && GetParentItem(h) != nullptr; h = GetParentItem(h)) {
        CString strText = GetItemText(h);
        if (strText.IsEmpty())
            continue;
        strPath = strPath.IsEmpty() ? strText : strText + "\\" + strPath;
    }
    return strPath;
}

void registryxmlTree::OnItemExpanding(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMTREEVIEWA* pView = reinterpret_cast<const NMTREEVIEWA*>(pHeader);
    HTREEITEM hItem = pView->itemNew.hItem;
    if ((pView->action & TVE_EXPAND) == 0)
        return;
    HTREEITEM hFirst = GetChildItem(hItem);
    // A placeholder as first child marks a branch not yet read. It is deleted before the reading,
    // so later expansions find real keys, or none, and do not read again.
    if (!IsPlaceholder(hFirst))
        return;
    DeleteItem(hFirst);
    if (GetParentItem(hItem) == nullptr)
        return;
    SetRedraw(FALSE);
    {
        // The inner block ends the wait cursor before redrawing is turned back on.
        CWaitCursor wait;
        ExpandKey(hItem, GetItemPath(hItem));
    }
    SetRedraw(TRUE);
}

void registryxmlTree::ExpandKey(HTREEITEM hItem, const CString& strPath)
{
    if (hItem == nullptr || GetParentItem(hItem) == nullptr || strPath.IsEmpty())
        return;
    // "HKEY_USERS\A\B" splits at 10 into "HKEY_USERS" and "A\B". The loop below then opens "A"
    // from 0 to 1 and "B" from 2 to 3, and stops as 4 is past the end. A path without a backslash
    // skips the loop and lists the root key itself.
    int nSlash = strPath.Find('\\');
    CString strRoot = nSlash >= 0 ? strPath.Left(nSlash) : strPath;
    CString strSubkey = nSlash >= 0 ? strPath.Mid(nSlash + 1) : CString();
    HKEY hRoot = nullptr;
    for (const RootKey& root : kRootKeys) {
        if (strRoot.CompareNoCase(root.pszName) == 0)
            hRoot = root.hKey;
    }
    if (hRoot == nullptr)
        return;
    // Opened one level at a time: a path longer than MAX_PATH is refused whole by the ANSI calls
    // of some systems, while each of its names (at most 255 characters) opens.
    CRegKeyHolder key;
    if (::RegOpenKeyExA(hRoot, nullptr, 0, KEY_READ, &key.m_hKey) != ERROR_SUCCESS)
        return;
    for (int nStart = 0; nStart < strSubkey.GetLength();) {
        int nEnd = strSubkey.Find('\\', nStart);
        if (nEnd < 0)
            nEnd = strSubkey.GetLength();
        CRegKeyHolder next;
        if (::RegOpenKeyExA(key.m_hKey, strSubkey.Mid(nStart, nEnd - nStart), 0, KEY_READ, &next.m_hKey) != ERROR_SUCCESS)
            return;
        // After the swap key holds the child, and next closes the parent at the end of this round.
        std::swap(key.m_hKey, next.m_hKey);
        nStart = nEnd + 1;
    }
    AddSubkeys(hItem, key.m_hKey);
}

void registryxmlTree::AddSubkeys(HTREEITEM hItem, HKEY hKey)
{
    DWORD nLongest = 0;
    if (::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, nullptr, &nLongest, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The length reported leaves out the terminating NUL, hence one more.
    std::vector<char> name(nLongest + 1);
    for (DWORD nIndex = 0;;) {
        // The size is given again for every name: the call leaves the last name's length in it.
        DWORD nSize = (DWORD)name.size();
        LONG nResult = ::RegEnumKeyExA(hKey, nIndex, name.data(), &nSize, nullptr, nullptr, nullptr, nullptr);
        if (nResult == ERROR_MORE_DATA) {
            // A longer name came in since the query.
            name.resize(name.size() * 2 + MAX_PATH);
            // The index has not moved, so the same name is read again into the larger buffer.
            continue;
        }
        // Running out of names ends the loop here, as does any other error; keys already inserted
        // stay.
        if (nResult != ERROR_SUCCESS)
            break;
        ++nIndex;
        if (nSize == 0)
            continue;
        HTREEITEM hChild = InsertKey(hItem, name.data(), imageKey, imageOpenKey);
        // Opened by its name relative to hKey, so the length of the full path does not matter here
        // either.
        if (hChild != nullptr && HasSubkeys(hKey, name.data()))
            AddPlaceholder(hChild);
    }
}

void registryxmlTree::OnRClick(NMHDR*, LRESULT* pResult)
{
    DWORD dwPos = ::GetMessagePos();
    // The casts to short keep the sign, as screen coordinates are negative on a monitor left of or
    // above the main one: 0xFFF6 must become -10, not 65526.
    POINT pt = {(short)LOWORD(dwPos), (short)HIWORD(dwPos)};
    ScreenToClient(&pt);
    UINT nFlags = 0;
    m_hRightClicked = HitTest(pt, &nFlags);
    // A click beside the items leaves m_hRightClicked null, and the result 1 stops the control's
    // own handling of the click.
    if ((nFlags & TVHT_NOWHERE) != 0 || m_hRightClicked == nullptr) {
        *pResult = 1;
        return;
    }
    m_bRightClicked = TRUE;
    *pResult = 0;
}
