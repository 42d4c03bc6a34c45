/*
 * Finds the page description of an item by its type code in a constant table. The pointer handed
 * out leads into that table: it stays valid while the program runs and must not be freed.
 * CItemPage takes its captions and help panes from the entry.
 */
#include "ui/itempages/ItemPageInfo.h"

#include "resources/ResourceIds.h"

namespace {

// Values stand in the field order of ItemPageInfo: code, backup and restore template, backup and
// restore caption, backup and restore pane, category. Each code may appear once, because the first
// match wins. Code 24 uses the same template and pane on both roads; code 51 has category -1.
const ItemPageInfo kItemPages[] = {
    {0, IDD_ITEM_OUTLOOK_BACKUP, IDD_ITEM_OUTLOOK_RESTORE, IDS_ITEM_CAPTION_OUTLOOK, IDS_ITEM_CAPTION_OUTLOOK, "data_ol",
     "re_data_ol", 0},
    {2, IDD_ITEM_OE_BACKUP, IDD_ITEM_OE_RESTORE, IDS_ITEM_CAPTION_OUTLOOK, IDS_ITEM_CAPTION_OUTLOOK, "data_oe", "re_data_oe", 1},
    {13, IDD_ITEM_FAVORITES_BACKUP, IDD_ITEM_FAVORITES_RESTORE, IDS_ITEM_CAPTION_FAVORITES, IDS_ITEM_CAPTION_FAVORITES,
     "data_fav", "re_data_fav", 4},
    {15, IDD_ITEM_WAB_BACKUP, IDD_ITEM_WAB_RESTORE, IDS_ITEM_CAPTION_WAB, IDS_ITEM_CAPTION_WAB, "data_wab", "re_data_wab", 9},
    {24, IDD_ITEM_FONTS, IDD_ITEM_FONTS, IDS_ITEM_CAPTION_FONTS, IDS_ITEM_CAPTION_FONTS, "data_fonts", "data_fonts", 5},
    {29, IDD_ITEM_EUDORA_BACKUP, IDD_ITEM_EUDORA_RESTORE, IDS_ITEM_CAPTION_EUDORA, IDS_ITEM_CAPTION_EUDORA, "data_eudora",
     "re_data_eudora", 2},
    {30, IDD_ITEM_DESKTOP_BACKUP, IDD_ITEM_DESKTOP_RESTORE, IDS_ITEM_CAPTION_DESKTOP, IDS_ITEM_CAPTION_DESKTOP_RESTORE,
     "data_desktop", "re_data_desktop", 3},
    {51, IDD_ITEM_REGISTRY_BACKUP, IDD_ITEM_REGISTRY_RESTORE, IDS_ITEM_CAPTION_REGISTRY, IDS_ITEM_CAPTION_REGISTRY, "data_reg",
     "data_reg_r", -1},
    {52, IDD_ITEM_IE_SETTINGS_BACKUP, IDD_ITEM_IE_SETTINGS_RESTORE, IDS_ITEM_CAPTION_IE_SETTINGS, IDS_ITEM_CAPTION_IE_SETTINGS,
     "data_iesettings", "data_iesettings_r", 11},
    {55, IDD_ITEM_WIN_SETTINGS_BACKUP, IDD_ITEM_WIN_SETTINGS_RESTORE, IDS_ITEM_CAPTION_WIN_SETTINGS,
     IDS_ITEM_CAPTION_WIN_SETTINGS, "data_winsettings", "data_winsettings_r", 12},
    {72, IDD_ITEM_MSN_BACKUP, IDD_ITEM_MSN_RESTORE, IDS_ITEM_CAPTION_MSN, IDS_ITEM_CAPTION_MSN, "data_msn8", "data_msn8_r", 10},
};

}  // namespace

const ItemPageInfo* FindItemPageInfo(DWORD nCode)
{
    // The loop variable is a reference, so the address returned is that of the table entry and not
    // of a local copy. Code 13 stops at the third entry; code 14 matches none and gives nullptr.
    for (const ItemPageInfo& info : kItemPages) {
        if (info.nCode == nCode)
            return &info;
    }
    return nullptr;
}
