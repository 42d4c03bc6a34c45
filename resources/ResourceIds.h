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

// ---- Backup engine: the file error dialog of the file access check and its report strings ----
#define IDD_FILE_ERROR 147
#define IDC_FILE_ERROR_SKIP 1016
#define IDC_FILE_ERROR_PATH 1017
#define IDC_FILE_ERROR_SHORT 1018
#define IDC_FILE_ERROR_LONG 1019
#define IDC_FILE_ERROR_RETRY 1021
#define IDS_FILE_ERROR_SHORT 560
#define IDS_FILE_ERROR_LONG 561
#define IDS_FILE_ERROR_PATH 562
#define IDS_FILE_ERROR_RETRY 563
#define IDS_FILE_ERROR_SKIP 564
#define IDS_FILE_ERROR_CANCEL 565
// ---- end of the backup engine's file error block ----
// Texts of the backup project: names, descriptions, kinds and the job lists (Pentra string table).
#define IDS_PROJECT_DESCRIPTION 115
#define IDS_PROJECT_DEFAULT_NAME 138
#define IDS_JOBLIST_NEW_JOB 141
#define IDS_BACKUP_TYPE_FULL 150
#define IDS_BACKUP_TYPE_UPDATE 151
#define IDS_BACKUP_TYPE_MIRROR 152
#define IDS_NAME_BAD_CHARACTERS 159
#define IDS_NAME_EMPTY 187
#define IDS_JOBLIST_HIDDEN_ENTRY 315
#define IDS_JOBLIST_BACKUP_FOUND 350
#define IDS_JOBLIST_BACKUP_MISSING 351
#define IDS_MEDIA_FOLDER 403
#define IDS_MEDIA_REMOVABLE 404
#define IDS_MEDIA_DISC 405
#define IDS_MEDIA_OTHER 406
#define IDS_PROJECT_DEFAULT_FOLDER 590
#define IDS_JOB_NAME_TAKEN 20120
#define IDS_JOB_RENAME_FAILED 20121

// A menu and a strip of two 16 x 16 images (red, blue) for the tests of menus, bitmaps and image lists.
#define IDR_WNDTEST_MENU 29017
#define ID_WNDTEST_OPEN 29018
#define ID_WNDTEST_CLOSE 29019
#define IDB_WNDTEST_IMAGES 29020

// ---- Class library windows: page host, image button, hyperlink ----------------------------------
// The hand cursor of image buttons and hyperlinks.
#define IDC_HANDCURSOR 131
// Icons of the page host's Previous and Next buttons.
#define IDI_PAGES_PREVIOUS 378
#define IDI_PAGES_NEXT 379
// Captions of the page host's buttons.
#define IDS_PAGES_EXIT 32900
#define IDS_PAGES_NEXT 32901
#define IDS_PAGES_PREVIOUS 32902
// Control ids of the page host's buttons.
#define IDC_PAGES_NEXT 2001
#define IDC_PAGES_PREVIOUS 2002
#define IDC_PAGES_EXTRA 2003

// Test templates and pictures of the class library's window tests.
#define IDD_PAGETEST_FIRST 29100
#define IDD_PAGETEST_SECOND 29101
#define IDD_PAGETEST_THIRD 29102
#define IDC_PAGETEST_TEXT 29103
#define IDC_PAGETEST_EDIT 29104
#define IDD_BUTTONTEST 29110
#define IDC_BUTTONTEST_IMAGE 29111
#define IDC_BUTTONTEST_LINK 29112
#define IDB_BUTTONTEST_FACE 29113
// ---- end of class library windows ---------------------------------------------------------------

// Check-box tree (Pentra): the state images (none, unchecked, checked, unchecked and checked with
// checked items below, locked), 16 pixels each on the mask colour magenta.
#define IDB_CHECK_STATES 380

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

// ---- Backup engine: the backup run (workers, temporary folders, disc steps) ----
#define IDS_REPORT_ADDING_FILES 199
#define IDS_REPORT_CANNOT_CREATE 200
#define IDS_REPORT_PASSWORD_REFUSED 201
#define IDS_REPORT_BACKUP_DONE 202
#define IDS_REPORT_BACKUP_FAILED 203
#define IDS_REPORT_BACKUP_STOPPED 204
#define IDS_REPORT_FILE_FAILED 205
#define IDS_INSERT_MEDIUM 263
#define IDS_DISC_TOO_SMALL 320
#define IDS_MISSING_VOLUME 359
#define IDS_BURN_FAILED 375
#define IDS_ALL_FOLDERS_FILTER 418
#define IDS_SHORTCUT_FAILED 426
#define IDS_SHORTCUT_CREATED 427
#define IDS_COPIED_FILE_IN_USE 476
#define IDS_REPORT_FILE_UNREADABLE 582
#define IDS_SET_ZIP_PASSWORD 20140
#define IDS_PASSWORD_TOO_LONG 20141
#define IDS_REPORT_WRITE_FAILED 20142
#define IDS_REPORT_FINISH_FAILED 20143
#define IDS_NEW_LOCATION 20144
// The images of the backup items, 16 pixels each on the mask colour magenta.
#define IDB_ITEM_IMAGES 139
// ---- end of the backup run's block ----
