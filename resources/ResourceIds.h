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

// Check-box tree (Pentra): the state images (none, unchecked, checked, unchecked and checked with
// checked items below, locked), 16 pixels each on the mask colour magenta.
#define IDB_CHECK_STATES 380
