// Reading and selecting the rows of a dialog's report list from a test, as a user's clicks would
// leave them.
#pragma once

#include "mfc/Afx.h"

#include <commctrl.h>

#include <string>
#include <vector>

// The texts of one column, row by row; with pImages, each row's image as well.
inline std::vector<std::string> ListTexts(HWND hList, int nColumn = 0, std::vector<int>* pImages = nullptr)
{
    std::vector<std::string> rows;
    for (int i = 0; i < (int)::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0); i++) {
        char text[MAX_PATH] = "";
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iSubItem = nColumn;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(hList, LVM_GETITEMA, 0, (LPARAM)&item);
        rows.push_back(text);
        if (pImages != nullptr)
            pImages->push_back(item.iImage);
    }
    return rows;
}

// Selects exactly the rows given.
inline void SelectListRows(HWND hList, const std::vector<int>& rows)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&item);
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    for (int nRow : rows)
        ::SendMessageA(hList, LVM_SETITEMSTATE, nRow, (LPARAM)&item);
}
