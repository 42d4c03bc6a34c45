// The categories of what a job backs up, as the main items tree shows them and the gathering of a
// run walks them: each category's code (the code of its selection-tree record in treeobj.zdat,
// and of the restore side), the backup item that holds its data, its tree text and image, and the
// report lines of its gathering. Items the program does not have find no data: their categories
// start locked and gather nothing.
#pragma once

#include <windows.h>

enum CategoryCode
{
    categoryOutlook = 0,
    categoryOEParent = 1,
    categoryOEIdentity = 2,
    categoryRoot = 3,
    categoryMyFilesRecord = 4,   // My Files in treeobj.zdat
    categoryFavorites = 13,
    categoryWab = 15,
    categoryPrograms = 22,
    categoryFonts = 24,
    categoryEudora = 29,
    categoryDesktop = 30,
    categoryMyFiles = 48,        // My Files in the tree
    categoryRegistry = 51,
    categoryIESettings = 52,
    categoryWinSettings = 55,
    categoryMsn = 72,
};

struct SelectionCategory
{
    DWORD nCode;
    int nSlot;            // the manager's item slot; -1: no item of its own
    UINT nTextId;
    int nImage;
    // How the category starts: locked always, unchecked when its item has the program's data,
    // or unchecked whenever its item is there.
    enum Start { startLocked, startWhenFound, startUnchecked } nStart;
    UINT nHeadingId;      // 0: not gathered in the walk of the checked categories
    UINT nCountLineId;    // 0: no count line
    UINT nSizeLineId;
};

// The tree's categories below its root, in the tree's order (the Outlook Express identities are
// children of its parent entry).
extern const SelectionCategory kSelectionCategories[];
extern const int kSelectionCategoryCount;
// The root of the tree.
extern const SelectionCategory kSelectionRoot;

// The entry of the code; NULL for a code outside the table.
const SelectionCategory* FindSelectionCategory(DWORD nCode);
