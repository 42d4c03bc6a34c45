// Ids of the test menus and tool bars of the owner-drawn menu's tests (MenuTest.rc).
#pragma once

// The test menu, its 16 x 15 tool bar in 16 colours, and a 20 x 20 tool bar in 24-bit colour.
#define IDR_TESTMENU 31000
#define IDR_TESTBAR20 31001
// Templates the menu refuses: extended, a text running past the end, no end flag, a header
// pointing past the end.
#define IDR_MENU_EXTENDED 31010
#define IDR_MENU_CUT_TEXT 31011
#define IDR_MENU_NO_END 31012
#define IDR_MENU_BAD_HEADER 31013
// A tool bar resource too short for its count.
#define IDR_TESTBAR_CUT 31014

#define ID_TEST_OPEN 31100
#define ID_TEST_SAVE 31101
#define ID_TEST_SAVEAS 31102
#define ID_TEST_EXIT 31103
#define ID_TEST_TOOLBAR 31104
#define ID_TEST_LARGE 31105
#define ID_TEST_SMALL 31106
#define ID_TEST_REFRESH 31107
#define ID_TEST_NOT_IN_MENU 31108
