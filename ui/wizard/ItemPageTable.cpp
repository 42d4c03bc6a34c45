#include "ui/wizard/ItemPageTable.h"

#include "engine/SelectionCategories.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_Empty.h"

const ItemPageEntry kBackupItemPages[] = {
    {categoryOutlook, ItemPageEntry::kindSingle, IDD_ITEM_OUTLOOK_BACKUP, 0, nullptr},
    {categoryOEIdentity, ItemPageEntry::kindIdentity, IDD_ITEM_OE_BACKUP, 1, nullptr},
    {categoryRoot, ItemPageEntry::kindGroup, IDD_PAGE_EMPTY, -1, nullptr},
    {categoryFavorites, ItemPageEntry::kindSingle, IDD_ITEM_FAVORITES_BACKUP, 4, nullptr},
    {categoryWab, ItemPageEntry::kindSingle, IDD_ITEM_WAB_BACKUP, 9, nullptr},
    {categoryPrograms, ItemPageEntry::kindWizard, IDD_PAGE_BACKUP_APPS, -1, nullptr},
    {categoryFonts, ItemPageEntry::kindSingle, IDD_ITEM_FONTS, 5, nullptr},
    {categoryEudora, ItemPageEntry::kindSingle, IDD_ITEM_EUDORA_BACKUP, 2, nullptr},
    {categoryDesktop, ItemPageEntry::kindSingle, IDD_ITEM_DESKTOP_BACKUP, 3, nullptr},
    {categoryMyFiles, ItemPageEntry::kindWizard, IDD_PAGE_BACKUP_FOLDERS, -1, nullptr},
    {categoryRegistry, ItemPageEntry::kindSingle, IDD_ITEM_REGISTRY_BACKUP, -1, nullptr},
    {categoryIESettings, ItemPageEntry::kindSingle, IDD_ITEM_IE_SETTINGS_BACKUP, 11, nullptr},
    {categoryWinSettings, ItemPageEntry::kindSingle, IDD_ITEM_WIN_SETTINGS_BACKUP, 12, nullptr},
    {categoryMsn, ItemPageEntry::kindSingle, IDD_ITEM_MSN_BACKUP, 10, nullptr},
};

const int kBackupItemPageCount = (int)(sizeof(kBackupItemPages) / sizeof(kBackupItemPages[0]));

const ItemPageEntry* FindBackupItemPage(DWORD nCode)
{
    for (const ItemPageEntry& entry : kBackupItemPages) {
        if (entry.nCode == nCode)
            return &entry;
    }
    return nullptr;
}

CGPageDlg* MakeItemPage(const ItemPageEntry& entry)
{
    return entry.pfnMake != nullptr ? entry.pfnMake() : new CPage_Empty;
}
