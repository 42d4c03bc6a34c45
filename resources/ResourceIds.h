// Numeric ids of the resources in the resource libraries (Pentra, Pagrel, Helvar, Tonvel) and of
// the controls in their dialogs. Shared by the .rc scripts and the code: include it from both.
#pragma once

// The test dialog of the window test kit (Pentra): one control of each kind the window layer wraps.
#define IDD_WNDTEST 29000
#define IDC_WNDTEST_NAME 29001
#define IDC_WNDTEST_COUNT 29002
#define IDC_WNDTEST_SIZE 29003
#define IDC_WNDTEST_LIMIT 29004
#define IDC_WNDTEST_CHECK 29005
#define IDC_WNDTEST_RADIO1 29006
#define IDC_WNDTEST_RADIO2 29007
#define IDC_WNDTEST_RADIO3 29008
#define IDC_WNDTEST_LIST 29009
#define IDC_WNDTEST_COMBO 29010
#define IDC_WNDTEST_LABEL 29011
#define IDC_WNDTEST_DRAWN 29012
#define IDC_WNDTEST_ACTION1 29013
#define IDC_WNDTEST_ACTION2 29014
#define IDC_WNDTEST_ACTION3 29015
#define IDC_WNDTEST_LISTBOX 29016

// The main dialog of the main program.
#define IDD_VAULTRA_DIALOG 102
#define IDI_VAULTRA 128

// The first-run layout dialog: the radio group of the layout choice (normal wizard, easy layout),
// and the text describing the choice.
#define IDD_LAYOUT 275
#define IDC_LAYOUT_NORMAL 1135
#define IDC_LAYOUT_EASY 1056
#define IDC_LAYOUT_TEXT 1019
#define IDS_LAYOUT_NORMAL 316
#define IDS_LAYOUT_EASY 317
