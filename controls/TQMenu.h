// TQMenu: the main window's menu: a menu whose items are owner-drawn with icons beside their
// texts, in the XP look or the classic look (CMenuLook). It loads a menu resource (its pop-ups
// become TQMenu objects it owns) and takes the item images from the tool bar resource of the same
// id; the window that shows it passes it WM_MEASUREITEM and WM_DRAWITEM, which it answers only
// for items of its own tree. Texts are kept wide. Used on the user-interface thread.
#pragma once

#include "controls/MenuItemRecord.h"
#include "mfc/DC.h"
#include "mfc/Menu.h"

#include <utility>
#include <vector>

class TQMenu : public CMenu
{
    DECLARE_DYNAMIC(TQMenu)
public:
    // (menu, position) pairs of the items a walk has handled.
    using Handled = std::vector<std::pair<const TQMenu*, int>>;

    TQMenu();
    ~TQMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // A standard menu template; FALSE (and an empty menu) when it is missing, extended or damaged.
    virtual BOOL LoadMenu(UINT nIDResource);
    virtual BOOL LoadMenu(LPCSTR lpszResourceName);
    // Deletes the pop-ups and records and destroys the menu; the result of destroying it.
    virtual BOOL DestroyAll();

    // One owner-drawn item (nID 0: a separator; with MF_POPUP, nID is the pop-up's handle).
    BOOL AppendItem(LPCWSTR lpszText, UINT nFlags, UINT_PTR nID);
    // Pads the texts before a tab with spaces so the accelerators after it line up.
    void AlignAccelerators();

    // The menu of this tree holding the first item with the command (depth first, through the
    // pop-ups that are TQMenus), or NULL with nPos -1.
    TQMenu* FindCommand(UINT nID, int& nPos);
    // The same for the next such item not among the handled ones.
    TQMenu* FindNextCommand(UINT nID, const Handled& handled, int& nPos);

    // Every item of the command takes the image from the tool bar resource of the id (the bitmap
    // of the same id); TRUE when both were loaded, matched or not.
    BOOL AddToolbarImages(UINT nToolBarID);
    // Text (NULL: kept) and image (a copy of image nImage of the list; NULL: none) of every item
    // with the command; FALSE when the menu holds no such item.
    BOOL SetItemImage(LPCSTR lpszText, UINT nID, HIMAGELIST hImages, int nImage);
    BOOL SetItemImage(LPCWSTR lpszText, UINT nID, HIMAGELIST hImages, int nImage);
    // A new list (replacing *phDest) holding image nImage of hSource, and its variants in the XP
    // look with icon effects.
    BOOL CopyItemImage(HIMAGELIST hSource, int nImage, HIMAGELIST* phDest);
    // Adds the bitmap resource (system colours when it has 16) to the list, COLOR_3DFACE clear.
    BOOL AddBitmapToList(HIMAGELIST hImages, UINT nBitmapID);
    // The image as a bitmap of the menu's icon size on COLOR_3DFACE; the caller deletes it.
    BOOL IconToBitmap(CDC* pDC, HIMAGELIST hImages, int nImage, HBITMAP& hBitmap) const;

    void SetIconSize(int cx, int cy);
    SIZE GetIconSize() const { return SIZE{m_cxIcon, m_cyIcon}; }

    // Items of this menu by position.
    int GetRecordCount() const { return (int)m_records.size(); }
    const CMenuItemRecord* GetRecord(int nPos) const;
    CString GetItemText(int nPos) const;
    BOOL SetItemText(int nPos, LPCSTR lpszText);
    // Whether the record belongs to an item of this menu or of its pop-ups.
    BOOL OwnsRecord(const CMenuItemRecord* pRecord) const;

    // The menu font of the system's non-client metrics; the caller deletes it.
    static HFONT CreateMenuFont();

private:
    BOOL LoadTemplate(HINSTANCE hInst, HRSRC hRsrc);
    // Reads the items of one level from *pOffset on; FALSE when the template is damaged.
    BOOL ReadLevel(const BYTE* pData, size_t nSize, size_t* pOffset, int nDepth);
    void MakeTopLevelPlain();
    // Variants (faded, shadowed) of image 0, appended to the list.
    void AppendImageVariants(HIMAGELIST hImages) const;
    TQMenu* FindCommandIn(UINT nID, const Handled* pHandled, int& nPos);
    static TQMenu* PopupMenuOf(HMENU hMenu, int nPos);

    std::vector<CMenuItemRecord*> m_records;
    std::vector<HMENU> m_popups;
    int m_cxIcon;
    int m_cyIcon;
};
