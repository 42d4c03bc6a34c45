/*
 * Maps the type code of a tree item to the page that shows it, with one constant table per road,
 * and builds the page object on demand. A lookup walks the road's table and returns a pointer into
 * it; MakeItemPage then takes that row and either calls its factory or falls back to a
 * CPage_Empty. The rows hold function pointers rather than page objects, so finding a row creates
 * nothing and the same row can produce a new page on each call.
 */
#include "ui/wizard/ItemPageTable.h"

#include "engine/SelectionCategories.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_DesktopBackup.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_EudoraBackup.h"
#include "ui/itempages/Page_EudoraRestore.h"
#include "ui/itempages/Page_FavoritesBackup.h"
#include "ui/itempages/Page_FavoritesRestore.h"
#include "ui/itempages/Page_Fonts.h"
#include "ui/itempages/Page_IESettingsBackup.h"
#include "ui/itempages/Page_IESettingsRestore.h"
#include "ui/itempages/Page_MsnBackup.h"
#include "ui/itempages/Page_MsnRestore.h"
#include "ui/itempages/Page_OEBackup.h"
#include "ui/itempages/Page_OERestore.h"
#include "ui/itempages/Page_OutlookBackup.h"
#include "ui/itempages/Page_OutlookRestore.h"
#include "ui/itempages/Page_RegistryBackup.h"
#include "ui/itempages/Page_RegistryRestore.h"
#include "ui/itempages/Page_WabBackup.h"
#include "ui/itempages/Page_WabRestore.h"
#include "ui/itempages/Page_WinSettingsBackup.h"
#include "ui/itempages/Page_WinSettingsRestore.h"
#include "ui/wizard/Page_Empty.h"

namespace {

// Turns a page class into a plain function with the signature of pfnMake, so that a constant table
// can store its address. The derived pointer converts to CGPageDlg* on return.
template <class TPage>
CGPageDlg* Make()
{
    // Nothing here keeps the object: whoever called the factory receives the one pointer to it.
    return new TPage;
}

// Taking the table as a reference to an array lets the compiler deduce N, so the loop covers a row
// as soon as it is added. It works only with the arrays themselves, as a pointer to the first row
// would not match the parameter.
template <size_t N>
const ItemPageEntry* FindEntry(const ItemPageEntry (&table)[N], DWORD nCode)
{
    // A linear search in which the first match wins: a second row with the same code would never
    // be reached. The order of rows with different codes does not affect the result.
    for (const ItemPageEntry& entry : table) {
        // The address stays valid for the life of the program, because the loop variable is a
        // reference to a row of a static table, not a copy.
        if (entry.nCode == nCode)
            return &entry;
    }
    // An unknown code is an ordinary outcome, so callers must test the result before they pass it
    // on by reference to MakeItemPage.
    return nullptr;
}

} // namespace

// The values follow the field order of ItemPageEntry: code, kind, template, summary category,
// factory. For example, categoryFavorites gives a single page with template
// IDD_ITEM_FAVORITES_BACKUP, category 4 and a factory for CPage_FavoritesBackup. The group and
// wizard rows carry -1 and no factory; the registry row has a page but still no category. A const
// array would be private to this source but for the extern declaration in the header.
const ItemPageEntry kBackupItemPages[] = {
    {categoryOutlook, ItemPageEntry::kindSingle, IDD_ITEM_OUTLOOK_BACKUP, 0, Make<CPage_OutlookBackup>},
    {categoryOEIdentity, ItemPageEntry::kindIdentity, IDD_ITEM_OE_BACKUP, 1, Make<CPage_OEBackup>},
    {categoryRoot, ItemPageEntry::kindGroup, IDD_PAGE_EMPTY, -1, nullptr},
    {categoryFavorites, ItemPageEntry::kindSingle, IDD_ITEM_FAVORITES_BACKUP, 4, Make<CPage_FavoritesBackup>},
    {categoryWab, ItemPageEntry::kindSingle, IDD_ITEM_WAB_BACKUP, 9, Make<CPage_WabBackup>},
    {categoryPrograms, ItemPageEntry::kindWizard, IDD_PAGE_BACKUP_APPS, -1, nullptr},
    {categoryFonts, ItemPageEntry::kindSingle, IDD_ITEM_FONTS, 5, Make<CPage_Fonts>},
    {categoryEudora, ItemPageEntry::kindSingle, IDD_ITEM_EUDORA_BACKUP, 2, Make<CPage_EudoraBackup>},
    {categoryDesktop, ItemPageEntry::kindSingle, IDD_ITEM_DESKTOP_BACKUP, 3, Make<CPage_DesktopBackup>},
    {categoryMyFiles, ItemPageEntry::kindWizard, IDD_PAGE_BACKUP_FOLDERS, -1, nullptr},
    {categoryRegistry, ItemPageEntry::kindSingle, IDD_ITEM_REGISTRY_BACKUP, -1, Make<CPage_RegistryBackup>},
    {categoryIESettings, ItemPageEntry::kindSingle, IDD_ITEM_IE_SETTINGS_BACKUP, 11, Make<CPage_IESettingsBackup>},
    {categoryWinSettings, ItemPageEntry::kindSingle, IDD_ITEM_WIN_SETTINGS_BACKUP, 12, Make<CPage_WinSettingsBackup>},
    {categoryMsn, ItemPageEntry::kindSingle, IDD_ITEM_MSN_BACKUP, 10, Make<CPage_MsnBackup>},
};

// Computed here because other sources see the array without its size and cannot apply sizeof to
// it.
const int kBackupItemPageCount = (int)(sizeof(kBackupItemPages) / sizeof(kBackupItemPages[0]));

// Has the same codes and kinds as the backup table, in the same order, but with the restore
// templates and classes. An item added to one road usually needs its row here as well, since each
// lookup searches its own table alone.
const ItemPageEntry kRestoreItemPages[] = {
    {categoryOutlook, ItemPageEntry::kindSingle, IDD_ITEM_OUTLOOK_RESTORE, -1, Make<CPage_OutlookRestore>},
    {categoryOEIdentity, ItemPageEntry::kindIdentity, IDD_ITEM_OE_RESTORE, -1, Make<CPage_OERestore>},
    {categoryRoot, ItemPageEntry::kindGroup, IDD_PAGE_EMPTY, -1, nullptr},
    {categoryFavorites, ItemPageEntry::kindSingle, IDD_ITEM_FAVORITES_RESTORE, -1, Make<CPage_FavoritesRestore>},
    {categoryWab, ItemPageEntry::kindSingle, IDD_ITEM_WAB_RESTORE, -1, Make<CPage_WabRestore>},
    {categoryPrograms, ItemPageEntry::kindWizard, IDD_PAGE_RESTORE_APPS, -1, nullptr},
    {categoryFonts, ItemPageEntry::kindSingle, IDD_ITEM_FONTS, -1, Make<CPage_Fonts>},
    {categoryEudora, ItemPageEntry::kindSingle, IDD_ITEM_EUDORA_RESTORE, -1, Make<CPage_EudoraRestore>},
    {categoryDesktop, ItemPageEntry::kindSingle, IDD_ITEM_DESKTOP_RESTORE, -1, Make<CPage_DesktopRestore>},
    {categoryMyFiles, ItemPageEntry::kindWizard, IDD_PAGE_RESTORE_FOLDERS, -1, nullptr},
    {categoryRegistry, ItemPageEntry::kindSingle, IDD_ITEM_REGISTRY_RESTORE, -1, Make<CPage_RegistryRestore>},
    {categoryIESettings, ItemPageEntry::kindSingle, IDD_ITEM_IE_SETTINGS_RESTORE, -1, Make<CPage_IESettingsRestore>},
    {categoryWinSettings, ItemPageEntry::kindSingle, IDD_ITEM_WIN_SETTINGS_RESTORE, -1, Make<CPage_WinSettingsRestore>},
    {categoryMsn, ItemPageEntry::kindSingle, IDD_ITEM_MSN_RESTORE, -1, Make<CPage_MsnRestore>},
};

// Counted separately from the backup table, so the two may differ in length.
const int kRestoreItemPageCount = (int)(sizeof(kRestoreItemPages) / sizeof(kRestoreItemPages[0]));

const ItemPageEntry* FindBackupItemPage(DWORD nCode)
{
    // The array must be named directly here, so that FindEntry can deduce its length.
    return FindEntry(kBackupItemPages, nCode);
}

const ItemPageEntry* FindRestoreItemPage(DWORD nCode)
{
    // The same code leads to another row than on the backup road: categoryWab gives
    // IDD_ITEM_WAB_RESTORE here and IDD_ITEM_WAB_BACKUP there.
    return FindEntry(kRestoreItemPages, nCode);
}

CGPageDlg* MakeItemPage(const ItemPageEntry& entry)
{
    // Rows without a factory, the group and the wizard kinds, also yield an object, so the kind
    // has to be checked by a caller that wants to tell them apart. The template is not applied
    // here; it stays in the entry.
    return entry.pfnMake != nullptr ? entry.pfnMake() : new CPage_Empty;
}
