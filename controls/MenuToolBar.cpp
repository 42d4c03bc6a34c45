/*
 * Reads a tool bar resource by hand into buttons, sizes and images. Load first checks the header
 * and the id count against the resource's size, then fills the bar, and last calls
 * LoadBitmapWithSysColors for the bitmap of the same id. A failure at any step ends it with FALSE,
 * and what was set before that stays set.
 */
#include "controls/MenuToolBar.h"

#include "mfc/SysColorBitmap.h"

#include <string.h>

#include <vector>

IMPLEMENT_DYNAMIC(CMenuToolBar, CToolBar)

namespace {

// Extra room of a button around its image.
const int kButtonExtra = 7;

struct ToolBarHeader
{
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
};

}  // namespace

BOOL CMenuToolBar::Load(UINT nToolBarID)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nToolBarID);
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_TOOLBAR_RESOURCE);
    HRSRC hRsrc = ::FindResourceA(hInst, lpszName, RT_TOOLBAR_RESOURCE);
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hInst, hRsrc) : nullptr;
    const BYTE* pData = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    DWORD dwSize = hRsrc != nullptr ? ::SizeofResource(hInst, hRsrc) : 0;
    if (pData == nullptr || dwSize < sizeof(ToolBarHeader))
        return FALSE;
    ToolBarHeader header;
    memcpy(&header, pData, sizeof header);
    // Three buttons need 8 + 3 * 2 = 14 bytes; a shorter resource is refused before any id is
    // read.
    if (sizeof header + (size_t)header.wItemCount * sizeof(WORD) > dwSize || header.wWidth == 0 || header.wHeight == 0)
        return FALSE;
    std::vector<UINT> ids(header.wItemCount);
    for (size_t i = 0; i < ids.size(); i++) {
        WORD wID;
        memcpy(&wID, pData + sizeof header + i * sizeof(WORD), sizeof wID);
        ids[i] = wID;
    }
    if (!SetButtons(ids.data(), (int)ids.size()))
        return FALSE;
    // A 16 by 15 image gets a 23 by 22 button.
    SetSizes(SIZE{header.wWidth + kButtonExtra, header.wHeight + kButtonExtra}, SIZE{header.wWidth, header.wHeight});
    m_nImageWidth = header.wWidth;
    m_nImageHeight = header.wHeight;
    return LoadBitmapWithSysColors(nToolBarID);
}

BOOL CMenuToolBar::LoadBitmapWithSysColors(UINT nBitmapID)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nBitmapID);
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, (LPCSTR)RT_BITMAP);
    HRSRC hRsrc = ::FindResourceA(hInst, lpszName, (LPCSTR)RT_BITMAP);
    if (hRsrc == nullptr)
        return FALSE;
    HBITMAP hBitmap = AfxLoadSysColorBitmap(hInst, hRsrc);
    if (hBitmap == nullptr)
        return FALSE;
    // Once taken, the bitmap belongs to the bar; only a refused one is deleted here.
    if (AddReplaceBitmap(hBitmap))
        return TRUE;
    ::DeleteObject(hBitmap);
    return FALSE;
}
