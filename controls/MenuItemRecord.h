// CMenuItemRecord: what the owner-drawn menu (TQMenu) keeps for each of its items, the item data
// of the item: its text (wide), its flags and command, and its images in a list of its own.
#pragma once

#include "foundation/WideString.h"

#include <commctrl.h>

struct CMenuItemRecord
{
    CMenuItemRecord() = default;
    ~CMenuItemRecord()
    {
        if (m_hImages != nullptr)
            ImageList_Destroy(m_hImages);
    }
    CMenuItemRecord(const CMenuItemRecord&) = delete;
    CMenuItemRecord& operator=(const CMenuItemRecord&) = delete;

    BOOL HasIcon() const { return m_nIconMarker != -1 && m_hImages != nullptr; }

    CWideString m_strText;
    // The image within m_hImages, -1 for none.
    int m_nImage = -1;
    // -1: the item has no image; 0 once one was given.
    int m_nIconMarker = -1;
    // The item's menu flags (MF_SEPARATOR marks a separator).
    UINT m_nFlags = 0;
    // The command, or the pop-up's menu handle.
    UINT_PTR m_nID = 0;
    // Image 0 the item's image; in the XP look with icon effects also 1, faded, and 2, shadowed.
    HIMAGELIST m_hImages = nullptr;
};
