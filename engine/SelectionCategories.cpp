/*
 * Holds the fixed table that ties each selection category's code to its CBackupManger slot, its
 * string ids and its starting state, and looks a row up by code. The root stands apart from the
 * array, so a walk over the array with its count does not meet it, while the lookup by code finds
 * both. Everything here is constant, and the lookup hands out pointers into these same rows.
 */
#include "engine/SelectionCategories.h"

#include "engine/BackupManger.h"
#include "resources/ResourceIds.h"

// Like the categoryOEParent row below, it names no CBackupManger slot and has -1 there, so test
// for that before using the field as a slot.
const SelectionCategory kSelectionRoot = {categoryRoot, -1, IDS_CATEGORY_ROOT, 29, SelectionCategory::startLocked, 0, 0, 0};

// Values are matched to fields by position, so a new field or a changed order must be carried
// through every row. A 0 stands where a row names no gather string: categoryWab lacks only the
// count, while categoryMyFiles and categoryPrograms have a slot but none of the three.
const SelectionCategory kSelectionCategories[] = {
    {categoryOutlook, CBackupManger::slotOutlook, IDS_CATEGORY_OUTLOOK, 10, SelectionCategory::startWhenFound,
     IDS_GATHER_OUTLOOK, IDS_GATHER_OUTLOOK_COUNT, IDS_GATHER_OUTLOOK_SIZE},
    {categoryOEParent, -1, IDS_CATEGORY_OE, 14, SelectionCategory::startLocked, 0, 0, 0},
    {categoryMsn, CBackupManger::slotMsn, IDS_CATEGORY_MSN, 47, SelectionCategory::startWhenFound, IDS_GATHER_MSN,
     IDS_GATHER_MSN_COUNT, IDS_GATHER_MSN_SIZE},
    {categoryEudora, CBackupManger::slotEudora, IDS_CATEGORY_EUDORA, 30, SelectionCategory::startWhenFound,
     IDS_GATHER_EUDORA, IDS_GATHER_EUDORA_COUNT, IDS_GATHER_EUDORA_SIZE},
    {categoryRegistry, CBackupManger::slotRegistry, IDS_CATEGORY_REGISTRY, 41, SelectionCategory::startUnchecked,
     IDS_GATHER_REGISTRY, IDS_GATHER_REGISTRY_COUNT, IDS_GATHER_REGISTRY_SIZE},
    {categoryFavorites, CBackupManger::slotFavorites, IDS_CATEGORY_FAVORITES, 17, SelectionCategory::startUnchecked,
     IDS_GATHER_FAVORITES, IDS_GATHER_FAVORITES_COUNT, IDS_GATHER_FAVORITES_SIZE},
    {categoryIESettings, CBackupManger::slotIESettings, IDS_CATEGORY_IE_SETTINGS, 43,
     SelectionCategory::startUnchecked, IDS_GATHER_IE_SETTINGS, IDS_GATHER_IE_SETTINGS_COUNT,
     IDS_GATHER_IE_SETTINGS_SIZE},
    {categoryWinSettings, CBackupManger::slotWinSettings, IDS_CATEGORY_WIN_SETTINGS, 44,
     SelectionCategory::startUnchecked, IDS_GATHER_WIN_SETTINGS, IDS_GATHER_WIN_SETTINGS_COUNT,
     IDS_GATHER_WIN_SETTINGS_SIZE},
    {categoryDesktop, CBackupManger::slotDesktop, IDS_CATEGORY_DESKTOP, 32, SelectionCategory::startUnchecked,
     IDS_GATHER_DESKTOP, IDS_GATHER_DESKTOP_COUNT, IDS_GATHER_DESKTOP_SIZE},
    {categoryWab, CBackupManger::slotWab, IDS_CATEGORY_WAB, 16, SelectionCategory::startUnchecked, IDS_GATHER_WAB, 0,
     IDS_GATHER_WAB_SIZE},
    {categoryFonts, CBackupManger::slotFonts, IDS_CATEGORY_FONTS, 21, SelectionCategory::startUnchecked,
     IDS_GATHER_FONTS, IDS_GATHER_FONTS_COUNT, IDS_GATHER_FONTS_SIZE},
    {categoryMyFiles, CBackupManger::slotMyFiles, IDS_CATEGORY_MYFILES, 26, SelectionCategory::startLocked, 0, 0, 0},
    {categoryPrograms, CBackupManger::slotPrograms, IDS_CATEGORY_PROGRAMS, 18, SelectionCategory::startLocked, 0, 0,
     0},
};

// Follows the array by itself when a row is added; the 13 rows now give 13, the root not included.
const int kSelectionCategoryCount = (int)(sizeof(kSelectionCategories) / sizeof(kSelectionCategories[0]));

// The pointer refers to static data: it stays valid and must not be freed. Should two rows share a
// code, the earlier one is returned.
const SelectionCategory* FindSelectionCategory(DWORD nCode)
{
    if (nCode == categoryRoot)
        return &kSelectionRoot;
    for (const SelectionCategory& category : kSelectionCategories) {
        if (category.nCode == nCode)
            return &category;
    }
    // An unknown code ends here, so callers must check for null before reading the row.
    return nullptr;
}
