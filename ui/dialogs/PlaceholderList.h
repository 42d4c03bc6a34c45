// Windows made in the place of a placeholder control of a dialog's template (lists, trees, views,
// pictures), the report lists of the dialogs made that way, and the little row helpers they share.
// User-interface thread.
#pragma once

#include "controls/CheckListCtrl.h"
#include "mfc/Rect.h"

// The style of the dialogs' lists: a bordered, owner-drawn report list with one selected row,
// the selection always shown, and image lists it does not own.
const DWORD kDialogListStyle = 0x5083044D;

// The placeholder's rectangle in the dialog's client coordinates; empty when there is none.
CRect PlaceholderRect(const CWnd* pDialog, UINT nPlaceholderID);
// Creates the list over the placeholder's rectangle with the id; FALSE when there is no
// placeholder or the list cannot be made.
BOOL CreateListOverPlaceholder(CCheckListCtrl& list, CWnd* pDialog, UINT nPlaceholderID, DWORD dwStyle, UINT nID);
// Sets the row's image (-1: none).
void SetRowImage(CCheckListCtrl& list, int nRow, int nImage);
// Selects the row, gives it the focus mark and scrolls it into view.
void SelectListRow(CCheckListCtrl& list, int nRow);
