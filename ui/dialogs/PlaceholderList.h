// The report lists of the small dialogs: a check list made in the place of a hidden placeholder
// control of the template, and the little row helpers they share. User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"

// The style of the dialogs' lists: a bordered, owner-drawn report list with one selected row,
// the selection always shown, and image lists it does not own.
const DWORD kDialogListStyle = 0x5083044D;

// Creates the list over the placeholder's rectangle with the id; FALSE when there is no
// placeholder or the list cannot be made.
BOOL CreateListOverPlaceholder(CCheckListCtrl& list, CWnd* pDialog, UINT nPlaceholderID, DWORD dwStyle, UINT nID);
// Sets the row's image (-1: none).
void SetRowImage(CCheckListCtrl& list, int nRow, int nImage);
// Selects the row, gives it the focus mark and scrolls it into view.
void SelectListRow(CCheckListCtrl& list, int nRow);
