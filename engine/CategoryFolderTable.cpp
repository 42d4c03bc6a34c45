/*
 * Maps an item code to its archive folder by position in a fixed table, with a bounds-checked
 * lookup in front. Several codes share a folder, so a folder name does not lead back to one code.
 */
#include "engine/CategoryFolderTable.h"

// Position is the code: 13 gives "Fav", 15 gives "Wab". An entry inserted midway shifts every
// later code, and a list shorter than the count still compiles, leaving null pointers at its end.
const LPCSTR CategoryFolderTable[kCategoryFolderCount] = {
    "", "", "", "", "",                                                   // 0-4
    "FilePersonal", "FileSettings", "Forms", "Stationery", "Signatures",  // 5-9
    "", "", "", "Fav", "", "Wab", "", "", "", "", "",                     // 10-20
    "dbx", "App", "App", "Fonts", "IAccounts", "OLReg", "OLReg", "OLReg", // 21-28
    "Eudora", "Desktop", "Address", "Settings", "Sig", "Nick", "Filter",  // 29-35
    "Attach", "Spell", "Server", "Reci", "Plugins", "Graphics", "History", "mbx", // 36-43
    "", "", "", "", "", "", "",                                           // 44-50
    "Registry", "IESettings", "IECookies", "IEHistory",                   // 51-54
    "WinSettings", "WinSettings", "WinSettings", "WinSettings", "WinSettings", // 55-59
    "WinSettings", "WinSettings", "WinSettings", "WinSettings", "WinSettings", // 60-64
    "WinSettings", "WinSettings", "WinSettings", "WinSettings", "WinSettings", // 65-69
    "WinSettings", "WinSettings",                                         // 70-71
    "MSN", "MSNMail", "MSN", "MSN", "MSN", "OLReg",                       // 72-77
};

LPCSTR GetCategoryFolder(int nCode)
{
    // Codes 0 to 77 pass; -1 or 78 would read outside the array.
    if (nCode < 0 || nCode >= kCategoryFolderCount)
        return "";
    return CategoryFolderTable[nCode];
}
