// The items of a drop-down list kept as one string of the UI resource library, one item a line.
#pragma once

#include "mfc/Afx.h"

// Replaces the combo box's items by the lines of string nStringID; the number of items.
int FillComboFromString(HWND hCombo, UINT nStringID);
