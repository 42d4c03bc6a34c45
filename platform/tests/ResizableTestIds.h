// Ids of the test dialog of the resizable layout tests (the test program's own resources).
#pragma once

#define IDD_RESIZABLE_TEST 29300
#define IDC_RESIZABLE_LIST 29301
#define IDC_RESIZABLE_PATH 29302
#define IDC_RESIZABLE_MIDDLE 29303
#define IDC_RESIZABLE_LABEL 29304
#define IDC_RESIZABLE_FIXED 29305
#define IDC_RESIZABLE_WIDE 29306
