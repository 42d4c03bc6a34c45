#include "engine/RegRootKeyName.h"

#include <gtest/gtest.h>

namespace {

struct RootCase
{
    const char* pszKey;
    HKEY hRoot;   // NULL: no root name
    const char* pszSubKey;
};

const RootCase kRootCases[] = {
    {"HKEY_CURRENT_USER\\Control Panel\\Desktop", HKEY_CURRENT_USER, "Control Panel\\Desktop"},
    {"HKEY_CLASSES_ROOT\\.txt", HKEY_CLASSES_ROOT, ".txt"},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE", HKEY_LOCAL_MACHINE, "SOFTWARE"},
    {"HKEY_USERS\\.DEFAULT", HKEY_USERS, ".DEFAULT"},
    {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA, ""},
    {"HKEY_CURRENT_CONFIG\\System", HKEY_CURRENT_CONFIG, "System"},
    {"HKEY_DYN_DATA\\x", HKEY_DYN_DATA, "x"},
    // A bare root opens the root itself.
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER, ""},
    {"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER, ""},
    // Case does not matter.
    {"hkey_current_user\\Software", HKEY_CURRENT_USER, "Software"},
    // Only the beginning of the path names the root: a root name further on is part of a key name.
    {"HKEY_LOCAL_MACHINE\\Software\\HKEY_CURRENT_USER", HKEY_LOCAL_MACHINE, "Software\\HKEY_CURRENT_USER"},
    {"Software\\HKEY_CURRENT_USER\\x", nullptr, ""},
    // The name must end at a backslash.
    {"HKEY_USERSX\\y", nullptr, ""},
    {"HKEY_CURRENT_USERS", nullptr, ""},
    {"HKCU\\Software", nullptr, ""},
    {"", nullptr, ""},
};

TEST(RegRootKeyName, RootNamesBeginThePath)
{
    for (const RootCase& test : kRootCases) {
        HKEY hRoot = HKEY_CLASSES_ROOT;
        CString strSubKey = "untouched";
        BOOL bFound = RegRootKeyName(test.pszKey, &hRoot, &strSubKey);
        EXPECT_EQ(test.hRoot != nullptr, bFound != FALSE) << test.pszKey;
        EXPECT_EQ(test.hRoot, hRoot) << test.pszKey;
        EXPECT_EQ(std::string(test.pszSubKey), (LPCSTR)strSubKey) << test.pszKey;
    }
}

}  // namespace
