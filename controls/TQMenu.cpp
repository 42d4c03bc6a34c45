/*
 * Builds a menu from a standard menu template, keeping one heap record per item, and uses those
 * records to measure and draw the owner-drawn items. Loading runs from LoadMenu through
 * LoadTemplate and ReadLevel to AppendItem, which hands the record's address to the system as item
 * data; the same address comes back in MeasureItem and DrawItem. The record at index n must belong
 * to the menu item at position n, because searches yield positions that are then used on the
 * records. Pop-ups are further TQMenu objects, reached through their handles and deleted by
 * DestroyAll. Images come last, since SetItemImage works on items already in the menu.
 */
#include "controls/TQMenu.h"

#include "controls/MenuImages.h"
#include "controls/MenuItemPainter.h"
#include "controls/MenuLook.h"
#include "controls/MenuToolBar.h"
#include "mfc/WinApp.h"
#include "mfc/Wnd.h"

#include <string.h>

#include <algorithm>
#include <string>

// The run-time class made here is what IsKindOf tests before a menu found by its handle is cast to
// TQMenu or deleted as one.
IMPLEMENT_DYNAMIC(TQMenu, CMenu)

namespace {

// The size a menu starts with; AddToolbarImages can raise it and SetIconSize replaces it.
const int kDefaultIconWidth = 16;
const int kDefaultIconHeight = 15;
// Image lists of item images: masked, in the device's colours; one image at first, grown by one.
const UINT kImageListFlags = 0xFF;
// Deeper nesting is taken for a damaged template.
const int kMaxMenuDepth = 32;

// The window whose DC measures texts: the main window, else the desktop.
HWND MeasuringWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr && pMain->GetSafeHwnd() != nullptr ? pMain->m_hWnd : ::GetDesktopWindow();
}

// A DC of the measuring window with the menu font selected, given back when it ends.
class MenuFontDC
{
public:
    // Members are initialised in the order they are declared, so m_hWnd is set before GetDC uses
    // it. Without a menu font nothing is selected, and texts are measured in the font the DC
    // already has.
    MenuFontDC() : m_hWnd(MeasuringWindow()), m_hDC(::GetDC(m_hWnd)), m_hFont(TQMenu::CreateMenuFont())
    {
        m_hOld = m_hFont != nullptr ? ::SelectObject(m_hDC, m_hFont) : nullptr;
    }
    // The old font goes back first, because a font still selected into a DC must not be deleted.
    ~MenuFontDC()
    {
        if (m_hOld != nullptr)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hFont != nullptr)
            ::DeleteObject(m_hFont);
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    // A copy would release the DC and delete the font a second time.
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;

    HDC Get() const { return m_hDC; }
    int Width(const std::wstring& text) const
    {
        // A failed measurement leaves the size at zero, so the text counts as having no width.
        SIZE size = {0, 0};
        ::GetTextExtentPoint32W(m_hDC, text.c_str(), (int)text.size(), &size);
        return size.cx;
    }

private:
    HWND m_hWnd;
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

// The one place where the template's bytes are read, so this bounds check covers the whole parse.
// On failure the offset does not move.
BOOL ReadWord(const BYTE* pData, size_t nSize, size_t* pOffset, WORD* pWord)
{
    if (*pOffset + sizeof(WORD) > nSize)
        return FALSE;
    // Copied bytewise, as the offset need not be aligned for a WORD.
    memcpy(pWord, pData + *pOffset, sizeof(WORD));
    *pOffset += sizeof(WORD);
    return TRUE;
}

// A NUL-terminated wide text that must end inside the template.
BOOL ReadText(const BYTE* pData, size_t nSize, size_t* pOffset, std::wstring* pText)
{
    pText->clear();
    for (;;) {
        WORD wChar;
        if (!ReadWord(pData, nSize, pOffset, &wChar))
            return FALSE;
        // The terminator is consumed too, which leaves the offset at the start of the next item.
        if (wChar == 0)
            return TRUE;
        pText->push_back((wchar_t)wChar);
    }
}

std::wstring WideOf(LPCSTR lpszText)
{
    CWideString text;
    text.Append(lpszText);
    return std::wstring(text.GetBuffer(), text.GetLength());
}

// The menu state bits an item has now.
UINT CurrentState(HMENU hMenu, int nPos)
{
    UINT nState = ::GetMenuState(hMenu, (UINT)nPos, MF_BYPOSITION);
    // For an item that opens a pop-up, the system puts the item count into the higher bits; the
    // mask drops it. An item that does not exist gives 0, so a caller can combine the result with
    // other flags unchecked.
    return nState == (UINT)-1 ? 0 : nState & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
}

}  // namespace

TQMenu::TQMenu() : m_cxIcon(kDefaultIconWidth), m_cyIcon(kDefaultIconHeight)
{
}

TQMenu::~TQMenu()
{
    // Inside a destructor the virtual call reaches this class's DestroyAll, not an override of a
    // derived class.
    DestroyAll();
}

HFONT TQMenu::CreateMenuFont()
{
    NONCLIENTMETRICSA metrics = {};
    // The system checks this size and refuses the call when it does not fit.
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return ::CreateFontIndirectA(&metrics.lfMenuFont);
}

BOOL TQMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL TQMenu::LoadMenu(LPCSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_MENU);
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, (LPCSTR)RT_MENU);
    if (hRsrc == nullptr || ::LoadResource(hInst, hRsrc) == nullptr)
        return FALSE;
    // CreateMenu attaches a new handle to this object, so the old handle, records and pop-ups must
    // be gone before it.
    DestroyAll();
    if (!CreateMenu())
        return FALSE;
    // A template may prove damaged after some items were added; DestroyAll then takes away the
    // half-built menu with the pop-ups read so far.
    if (!LoadTemplate(hInst, hRsrc)) {
        DestroyAll();
        return FALSE;
    }
    // Runs after the whole tree is read, because AppendItem makes every item owner-drawn, those of
    // the bar included.
    MakeTopLevelPlain();
    return TRUE;
}

// Checks the header and reads the top level, which pulls in the nested levels. The resource's size
// limits every read.
BOOL TQMenu::LoadTemplate(HINSTANCE hInst, HRSRC hRsrc)
{
    HGLOBAL hData = ::LoadResource(hInst, hRsrc);
    const BYTE* pData = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    size_t nSize = ::SizeofResource(hInst, hRsrc);
    size_t nOffset = 0;
    WORD wVersion = 0;
    WORD wHeaderSize = 0;
    // A standard template: version 0, then the size of the header's extra bytes.
    if (pData == nullptr || !ReadWord(pData, nSize, &nOffset, &wVersion) ||
        !ReadWord(pData, nSize, &nOffset, &wHeaderSize) || wVersion != 0)
        return FALSE;
    // This may move past the end of the data; the next ReadWord then fails, and the template is
    // refused.
    nOffset += wHeaderSize;
    if (!ReadLevel(pData, nSize, &nOffset, 0))
        return FALSE;
    AlignAccelerators();
    return TRUE;
}

// An item is a flags word, an id word unless it is a pop-up, and a text. A pop-up's own items
// follow its text at once, so the nested call goes on from the shared offset. With File
// (MF_POPUP), Open, Exit (MF_END), Help (MF_POPUP and MF_END), the nested call reads Open and Exit
// and returns; this level then reads Help and its items, and ends there.
BOOL TQMenu::ReadLevel(const BYTE* pData, size_t nSize, size_t* pOffset, int nDepth)
{
    // The top level is depth 0, so depth 32 is still read and depth 33 is refused. The limit also
    // bounds the recursion on the stack.
    if (nDepth > kMaxMenuDepth)
        return FALSE;
    for (;;) {
        WORD wFlags = 0;
        WORD wID = 0;
        std::wstring text;
        if (!ReadWord(pData, nSize, pOffset, &wFlags))
            return FALSE;
        if ((wFlags & MF_POPUP) == 0 && !ReadWord(pData, nSize, pOffset, &wID))
            return FALSE;
        if (!ReadText(pData, nSize, pOffset, &text))
            return FALSE;
        // MF_END has the same value as MF_HILITE, so passing it on would add the last item of a
        // level highlighted.
        UINT nFlags = wFlags & ~(UINT)MF_END;
        if (wFlags & MF_POPUP) {
            auto* pPopup = new TQMenu;
            if (!pPopup->CreatePopupMenu()) {
                // Not yet listed in m_popups, so DestroyAll would not find it.
                delete pPopup;
                return FALSE;
            }
            // From here on the pop-up is found, and deleted, through its handle.
            if (!AppendItem(text.c_str(), nFlags, (UINT_PTR)pPopup->m_hMenu) ||
                !pPopup->ReadLevel(pData, nSize, pOffset, nDepth + 1))
                return FALSE;
            // Aligned only now, as the widest text is known once the pop-up's level is complete.
            pPopup->AlignAccelerators();
        } else if (!AppendItem(text.c_str(), nFlags, wID)) {
            return FALSE;
        }
        // Tested on the flags as read, since nFlags has lost the bit, and after the pop-up's
        // contents, which come before the end of this level.
        if (wFlags & MF_END)
            return TRUE;
    }
}

void TQMenu::MakeTopLevelPlain()
{
    // The menu bar is drawn by the system.
    for (int nPos = 0; nPos < (int)m_records.size(); nPos++) {
        // The record stays although the item no longer points to it: positions must go on matching
        // the records, and GetItemText still reads from it.
        CMenuItemRecord* pRecord = m_records[(size_t)nPos];
        UINT nState = pRecord->m_nFlags & (MF_GRAYED | MF_DISABLED);
        LPCSTR lpszText = pRecord->m_strText.GetAnsi();
        if (pRecord->m_nFlags & MF_POPUP) {
            ::ModifyMenuA(m_hMenu, (UINT)nPos, MF_BYPOSITION | MF_POPUP | nState, pRecord->m_nID, lpszText);
            // The record's flags drop MF_OWNERDRAW along with the item. The greyed state is not
            // kept here; it lives in the system's item, where CurrentState reads it.
            pRecord->m_nFlags = MF_BYPOSITION | MF_POPUP;
        } else {
            ::ModifyMenuA(m_hMenu, (UINT)nPos, MF_BYPOSITION | MF_STRING | nState, pRecord->m_nID, lpszText);
            pRecord->m_nFlags = MF_BYPOSITION | MF_STRING;
        }
    }
}

// Deleting a pop-up runs its own DestroyAll, so the tree is taken down recursively before this
// menu's handle is destroyed. A handle with no permanent TQMenu behind it is skipped. Both vectors
// end up empty, so the menu can be loaded again.
BOOL TQMenu::DestroyAll()
{
    for (auto it = m_popups.rbegin(); it != m_popups.rend(); ++it) {
        CMenu* pMenu = CMenu::FromHandlePermanent(*it);
        if (pMenu != nullptr && pMenu->IsKindOf(RUNTIME_CLASS(TQMenu)))
            delete pMenu;
    }
    m_popups.clear();
    for (CMenuItemRecord* pRecord : m_records)
        delete pRecord;
    m_records.clear();
    return CMenu::DestroyMenu();
}

// Adds the record and the item together, both at the end, which is what keeps index and position
// equal. The menu owns the record; the system holds only its address.
BOOL TQMenu::AppendItem(LPCWSTR lpszText, UINT nFlags, UINT_PTR nID)
{
    if (nID != 0)
        nFlags |= MF_OWNERDRAW;
    else
        nFlags = MF_SEPARATOR | MF_OWNERDRAW | (nFlags & MF_BYPOSITION);
    // Listed before the item is appended, so that DestroyAll still deletes the pop-up if appending
    // fails.
    if (nFlags & MF_POPUP)
        m_popups.push_back((HMENU)nID);
    auto* pRecord = new CMenuItemRecord;
    pRecord->m_strText = CWideString(lpszText);
    pRecord->m_nFlags = nFlags;
    pRecord->m_nID = nID;
    m_records.push_back(pRecord);
    // For an owner-drawn item the text argument is not read as a string but stored as item data,
    // which the system returns when it asks for measuring or drawing.
    if (::AppendMenuA(m_hMenu, nFlags, nID, reinterpret_cast<LPCSTR>(pRecord)))
        return TRUE;
    // The records stay in step with the items.
    m_records.pop_back();
    delete pRecord;
    return FALSE;
}

// The first pass finds the widest text before a tab, the second pads the others up to it. Say Open
// measures 30, Save As 50 and a space 4: the target is 54, so Open gets six spaces and Save As
// one. A second run would widen them all by another space, so a level is aligned once, after its
// items are read.
void TQMenu::AlignAccelerators()
{
    MenuFontDC dc;
    int nWidest = 0;
    for (CMenuItemRecord* pRecord : m_records) {
        std::wstring text(pRecord->m_strText.GetBuffer(), pRecord->m_strText.GetLength());
        // Without a tab, find gives npos and substr takes the whole text, so such items count
        // towards the width too. The added space keeps a gap after the widest text.
        nWidest = std::max(nWidest, dc.Width(text.substr(0, text.find(L'\t')) + L" "));
    }
    for (CMenuItemRecord* pRecord : m_records) {
        std::wstring text(pRecord->m_strText.GetBuffer(), pRecord->m_strText.GetLength());
        size_t nTab = text.find(L'\t');
        if (nTab == std::wstring::npos)
            continue;
        std::wstring before = text.substr(0, nTab);
        int cx = dc.Width(before);
        // Padding goes in whole spaces, so a text may end up to nearly one space beyond the
        // target.
        while (cx < nWidest) {
            before += L' ';
            int cxNext = dc.Width(before);
            // A space that adds no width would never get there.
            if (cxNext <= cx)
                break;
            cx = cxNext;
        }
        pRecord->m_strText = CWideString((before + text.substr(nTab)).c_str());
    }
}

// Gives nullptr for a plain command and for a pop-up that is not a TQMenu. The permanent lookup
// makes no temporary wrapper, so a result is an object that somebody created.
TQMenu* TQMenu::PopupMenuOf(HMENU hMenu, int nPos)
{
    HMENU hPopup = ::GetSubMenu(hMenu, nPos);
    CMenu* pMenu = hPopup != nullptr ? CMenu::FromHandlePermanent(hPopup) : nullptr;
    return pMenu != nullptr && pMenu->IsKindOf(RUNTIME_CLASS(TQMenu)) ? static_cast<TQMenu*>(pMenu) : nullptr;
}

// The position returned counts within the menu returned, which may be a pop-up deep in the tree,
// not this one. With no handled list the first match is taken.
TQMenu* TQMenu::FindCommandIn(UINT nID, const Handled* pHandled, int& nPos)
{
    nPos = -1;
    // Separators carry id 0, so a search for it would hit them.
    if (nID == 0)
        return nullptr;
    int nCount = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < nCount; i++) {
        if (::GetSubMenu(m_hMenu, i) != nullptr) {
            // Only pop-ups of this tree are searched.
            TQMenu* pPopup = PopupMenuOf(m_hMenu, i);
            TQMenu* pHit = pPopup != nullptr ? pPopup->FindCommandIn(nID, pHandled, nPos) : nullptr;
            if (pHit != nullptr)
                return pHit;
            continue;
        }
        if (::GetMenuItemID(m_hMenu, i) != nID)
            continue;
        // Each search starts again from the top, and the pairs already handled are passed over
        // here. SetItemImage depends on this for its loop to end.
        if (pHandled != nullptr &&
            std::find(pHandled->begin(), pHandled->end(), std::make_pair((const TQMenu*)this, i)) != pHandled->end())
            continue;
        nPos = i;
        return this;
    }
    nPos = -1;
    return nullptr;
}

TQMenu* TQMenu::FindCommand(UINT nID, int& nPos)
{
    return FindCommandIn(nID, nullptr, nPos);
}

TQMenu* TQMenu::FindNextCommand(UINT nID, const Handled& handled, int& nPos)
{
    return FindCommandIn(nID, &handled, nPos);
}

// Applies to this menu alone; each pop-up has its own size, which SetItemImage sets when it gives
// an item there an image.
void TQMenu::SetIconSize(int cx, int cy)
{
    m_cxIcon = cx;
    m_cyIcon = cy;
}

const CMenuItemRecord* TQMenu::GetRecord(int nPos) const
{
    return nPos >= 0 && nPos < (int)m_records.size() ? m_records[(size_t)nPos] : nullptr;
}

CString TQMenu::GetItemText(int nPos) const
{
    const CMenuItemRecord* pRecord = GetRecord(nPos);
    if (pRecord == nullptr)
        return CString();
    CWideString text = pRecord->m_strText;
    return CString(text.GetAnsi());
}

BOOL TQMenu::SetItemText(int nPos, LPCSTR lpszText)
{
    if (GetRecord(nPos) == nullptr)
        return FALSE;
    // Only the record changes. The system's item, including its item data, is left as it is.
    m_records[(size_t)nPos]->m_strText = CWideString(WideOf(lpszText).c_str());
    return TRUE;
}

// The pointer is only compared, not followed, so item data of unknown origin can be tested here
// before a caller reads through it.
BOOL TQMenu::OwnsRecord(const CMenuItemRecord* pRecord) const
{
    if (pRecord == nullptr)
        return FALSE;
    if (std::find(m_records.begin(), m_records.end(), pRecord) != m_records.end())
        return TRUE;
    for (HMENU hPopup : m_popups) {
        CMenu* pMenu = CMenu::FromHandlePermanent(hPopup);
        if (pMenu != nullptr && pMenu->IsKindOf(RUNTIME_CLASS(TQMenu)) &&
            static_cast<const TQMenu*>(pMenu)->OwnsRecord(pRecord))
            return TRUE;
    }
    return FALSE;
}

void TQMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Items of other menus (or other owner-drawn things) are not ours to answer.
    auto* pRecord = reinterpret_cast<const CMenuItemRecord*>(lpMeasureItemStruct->itemData);
    if (lpMeasureItemStruct->CtlType != ODT_MENU || !OwnsRecord(pRecord))
        return;
    BOOL bXPLook = CMenuLook::UseXPLook();
    int nPadding = bXPLook && CMenuLook::HasIconEffects() ? CMenuLook::kIconPaddingWithEffects : CMenuLook::kIconPadding;
    // A separator gets half the height of an ordinary item. With a menu height of 20, an icon
    // height of 15 and a padding of 7, that is the larger of 10 and 11.
    if (pRecord->m_nFlags & MF_SEPARATOR) {
        lpMeasureItemStruct->itemWidth = 0;
        lpMeasureItemStruct->itemHeight =
            (UINT)std::max(::GetSystemMetrics(SM_CYMENU) / 2, (m_cyIcon + nPadding) / 2);
        return;
    }
    MenuFontDC dc;
    int cxText = dc.Width(std::wstring(pRecord->m_strText.GetBuffer(), pRecord->m_strText.GetLength()));
    // The classic look reserves two icon widths plus 1: a text of 60 with icons of 16 gives 93.
    // The XP look takes one icon width, the padding and 8, so the same text gives 84 plus the
    // padding.
    lpMeasureItemStruct->itemWidth = (UINT)(bXPLook ? m_cxIcon + cxText + nPadding + 8 : cxText + 2 * m_cxIcon + 1);
    lpMeasureItemStruct->itemHeight = (UINT)std::max(::GetSystemMetrics(SM_CYMENU), nPadding + m_cyIcon);
}

void TQMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    auto* pRecord = reinterpret_cast<const CMenuItemRecord*>(lpDrawItemStruct->itemData);
    if (lpDrawItemStruct->CtlType != ODT_MENU || !OwnsRecord(pRecord))
        return;
    CMenuItemPainter painter(*this, *lpDrawItemStruct, *pRecord);
    painter.Draw();
}

// The icon is drawn over a COLOR_3DFACE ground so that the callers' masked add can turn that
// colour transparent again.
BOOL TQMenu::IconToBitmap(CDC* pDC, HIMAGELIST hImages, int nImage, HBITMAP& hBitmap) const
{
    hBitmap = nullptr;
    HICON hIcon = ImageList_GetIcon(hImages, nImage, ILD_NORMAL);
    if (hIcon == nullptr)
        return FALSE;
    HDC hdcMemory = ::CreateCompatibleDC(pDC->m_hDC);
    // Made from the caller's DC, as a new memory DC holds a monochrome bitmap and would yield a
    // monochrome one.
    hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, m_cxIcon, m_cyIcon);
    HGDIOBJ hOld = ::SelectObject(hdcMemory, hBitmap);
    HBRUSH hbrFace = ::CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
    RECT rc = {0, 0, m_cxIcon, m_cyIcon};
    ::FillRect(hdcMemory, &rc, hbrFace);
    ::DrawIconEx(hdcMemory, 0, 0, hIcon, m_cxIcon, m_cyIcon, 0, nullptr, DI_NORMAL);
    ::SelectObject(hdcMemory, hOld);
    ::DeleteObject(hbrFace);
    ::DestroyIcon(hIcon);
    ::DeleteDC(hdcMemory);
    return hBitmap != nullptr;
}

// Both variants are made from image 0 and go to the end of the list. In a list from CopyItemImage,
// which holds one image, the faded one becomes image 1 and the shadowed one image 2.
void TQMenu::AppendImageVariants(HIMAGELIST hImages) const
{
    HWND hWnd = MeasuringWindow();
    HDC hDC = ::GetDC(hWnd);
    CDC* pDC = CDC::FromHandle(hDC);
    COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    for (auto recolour : {FadeBitmap, ShadowBitmap}) {
        HBITMAP hBitmap = nullptr;
        // Leaves the loop instead of returning, so that the DC is still released.
        if (!IconToBitmap(pDC, hImages, 0, hBitmap))
            break;
        recolour(hBitmap);
        ImageList_AddMasked(hImages, hBitmap, clrFace);
        ::DeleteObject(hBitmap);
    }
    ::ReleaseDC(hWnd, hDC);
}

BOOL TQMenu::AddBitmapToList(HIMAGELIST hImages, UINT nBitmapID)
{
    HBITMAP hBitmap = LoadSysColorBitmap(nBitmapID);
    if (hBitmap == nullptr) {
        LPCSTR lpszName = MAKEINTRESOURCEA(nBitmapID);
        hBitmap = ::LoadBitmapA(AfxFindResourceHandle(lpszName, (LPCSTR)RT_BITMAP), lpszName);
    }
    if (hBitmap == nullptr)
        return FALSE;
    // The bitmap may be a strip: at an image width of 16, one 80 wide adds five images. The list
    // copies the pixels, so the bitmap can be deleted straight away.
    int nAdded = ImageList_AddMasked(hImages, hBitmap, ::GetSysColor(COLOR_3DFACE));
    ::DeleteObject(hBitmap);
    if (nAdded < 0)
        return FALSE;
    if (CMenuLook::UseXPLook() && CMenuLook::HasIconEffects())
        AppendImageVariants(hImages);
    return TRUE;
}

BOOL TQMenu::CopyItemImage(HIMAGELIST hSource, int nImage, HIMAGELIST* phDest)
{
    if (hSource == nullptr || phDest == nullptr || nImage < 0)
        return FALSE;
    // The icon and its size are taken before the old list is destroyed, so an image that cannot be
    // read leaves the item's images untouched.
    HICON hIcon = ImageList_GetIcon(hSource, nImage, ILD_NORMAL);
    if (hIcon == nullptr)
        return FALSE;
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(hSource, &cx, &cy);
    // The item's old images go with their list.
    if (*phDest != nullptr)
        ImageList_Destroy(*phDest);
    *phDest = ImageList_Create(cx, cy, kImageListFlags, 1, 1);
    if (*phDest != nullptr)
        ImageList_ReplaceIcon(*phDest, -1, hIcon);
    ::DestroyIcon(hIcon);
    if (*phDest == nullptr)
        return FALSE;
    if (CMenuLook::UseXPLook() && CMenuLook::HasIconEffects())
        AppendImageVariants(*phDest);
    return TRUE;
}

BOOL TQMenu::SetItemImage(LPCSTR lpszText, UINT nID, HIMAGELIST hImages, int nImage)
{
    // Null means that the text is kept, so it must reach the wide overload as null and not as an
    // empty text.
    if (lpszText == nullptr)
        return SetItemImage((LPCWSTR) nullptr, nID, hImages, nImage);
    return SetItemImage(WideOf(lpszText).c_str(), nID, hImages, nImage);
}

BOOL TQMenu::SetItemImage(LPCWSTR lpszText, UINT nID, HIMAGELIST hImages, int nImage)
{
    int nPos = -1;
    TQMenu* pMenu = FindCommand(nID, nPos);
    // A command the menu does not hold gets no record: records stay in step with items.
    if (pMenu == nullptr)
        return FALSE;
    Handled handled;
    BOOL bResult = FALSE;
    // Goes on until no unhandled item with the command is left, as the same command may stand in
    // several pop-ups. The result is that of the last item changed.
    while (pMenu != nullptr && nPos < (int)pMenu->m_records.size()) {
        CMenuItemRecord* pRecord = pMenu->m_records[(size_t)nPos];
        if (lpszText != nullptr)
            pRecord->m_strText = CWideString(lpszText);
        if (hImages != nullptr && CopyItemImage(hImages, nImage, &pRecord->m_hImages)) {
            // The copy is the first image of the item's own list, whatever its index was in the
            // source.
            pRecord->m_nImage = 0;
            pRecord->m_nIconMarker = 0;
            // The item's menu measures with its own icon size, so it has to take over the size of
            // the menu this was called on.
            pMenu->SetIconSize(m_cxIcon, m_cyIcon);
        } else {
            pRecord->m_nImage = -1;
            pRecord->m_nIconMarker = -1;
            if (hImages == nullptr && pRecord->m_hImages != nullptr) {
                ImageList_Destroy(pRecord->m_hImages);
                pRecord->m_hImages = nullptr;
            }
        }
        pRecord->m_nID = nID;
        pRecord->m_nFlags = (pRecord->m_nFlags & ~(UINT)MF_BYPOSITION) | MF_OWNERDRAW;
        // Each item keeps its own record, and the state it has now.
        UINT nFlags = (pRecord->m_nFlags & ~(UINT)(MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                      CurrentState(pMenu->m_hMenu, nPos) | MF_BYPOSITION;
        bResult = ::ModifyMenuA(pMenu->m_hMenu, (UINT)nPos, nFlags, nID, reinterpret_cast<LPCSTR>(pRecord));
        handled.emplace_back(pMenu, nPos);
        pMenu = FindNextCommand(nID, handled, nPos);
    }
    return bResult;
}

BOOL TQMenu::AddToolbarImages(UINT nToolBarID)
{
    CMenuToolBar bar;
    if (!bar.Create(CWnd::FromHandle(MeasuringWindow()), WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !bar.Load(nToolBarID))
        return FALSE;
    // The icon size grows to the tool bar's images, never shrinks.
    m_cxIcon = std::max(m_cxIcon, bar.GetImageWidth());
    m_cyIcon = std::max(m_cyIcon, bar.GetImageHeight());
    // Created after the size has grown, because the images of a list all share the size given
    // here.
    HIMAGELIST hImages = ImageList_Create(m_cxIcon, m_cyIcon, kImageListFlags, 1, 1);
    if (hImages == nullptr)
        return FALSE;
    if (!AddBitmapToList(hImages, nToolBarID)) {
        ImageList_Destroy(hImages);
        return FALSE;
    }
    int nButtons = (int)bar.SendMessage(TB_BUTTONCOUNT);
    for (int i = 0; i < nButtons; i++) {
        UINT nID = 0;
        UINT nStyle = 0;
        int iImage = 0;
        bar.GetButtonInfo(i, nID, nStyle, iImage);
        // Skips tool bar separators and commands this menu lacks; the lookup by command covers the
        // pop-ups as well.
        if (nID == 0 || ::GetMenuState(m_hMenu, nID, MF_BYCOMMAND) == (UINT)-1)
            continue;
        // The cast picks the wide overload, as a bare nullptr would fit both. An image index of 0
        // is not taken as it stands but asked of the bar by command.
        SetItemImage((LPCWSTR) nullptr, nID, hImages, iImage > 0 ? iImage : bar.CommandToIndex(nID));
    }
    // The records hold copies of their images, so none of them depends on this list.
    ImageList_Destroy(hImages);
    return TRUE;
}
