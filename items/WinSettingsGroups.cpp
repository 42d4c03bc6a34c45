/*
 * Holds two constant tables that tie each settings group to the registry keys it saves, and a
 * lookup from a file code to its group. A group names its keys as a range of rows in the key
 * table, so the two tables must change together. The backup walks the groups in table order and
 * reads their rows, while the restore side goes the other way, from the code of a stored file to
 * the group.
 */
#include "items/WinSettingsGroups.h"

#include "resources/ResourceIds.h"

// Groups refer to these rows by position, so a row put in or taken out shifts the ranges of the
// groups behind it. Control Panel\Desktop stands in rows 0, 6 and 11 because three groups take
// different values from it. Unfilled value slots are null, and a row with {} therefore names no
// value at all.
const WinSettingsKeyRow kWinSettingsKeys[kWinSettingsKeyCount] = {
    {"HKEY_CURRENT_USER\\Control Panel\\Desktop", FALSE, {"Wallpaper", "Pattern", "TileWallpaper", "WallpaperStyle"}},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Desktop\\General", FALSE, {}},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", FALSE, {"ShellState"}},
    {"HKEY_CURRENT_USER\\Control Panel\\Appearance", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Colors", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Current", FALSE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Desktop", FALSE, {"UserPreferencesMask", "FontSmoothing", "DragFullWindows"}},
    {"HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics", TRUE, {}},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", TRUE, {}},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\LastTheme", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\International", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Desktop", FALSE, {"CaretWidth", "CursorBlinkRate"}},
    {"HKEY_CURRENT_USER\\Control Panel\\Keyboard", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Input Method", TRUE, {}},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Mouse", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\Microsoft Input Devices\\Mouse", TRUE, {}},
    {"HKEY_CURRENT_USER\\RemoteAccess", TRUE, {}},
    {"HKEY_CURRENT_USER\\Control Panel\\PowerCfg", TRUE, {}},
    {"HKEY_CURRENT_USER\\Console", TRUE, {}},
    {"HKEY_CURRENT_USER\\AppEvents\\Schemes", TRUE, {}},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", TRUE, {}},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Streams\\Desktop", TRUE, {}},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", TRUE, {}},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BrowseNewProcess", TRUE, {}},
};

// Both row numbers are inclusive, and the ranges follow one another from 0 to 24 without a gap.
// The keyboard group, 11 to 13, takes the caret values of Desktop, then Keyboard and Input Method.
const WinSettingsGroup kWinSettingsGroups[kWinSettingsGroupCount] = {
    {CProjectData::wsWallpaper, "WallPapers.reg", wsCodeWallpaper, 0, 2, IDS_WS_WALLPAPER},
    {CProjectData::wsAppearance, "Appearance.reg", 57, 3, 9, IDS_WS_APPEARANCE},
    {CProjectData::wsInternational, "International.reg", 58, 10, 10, IDS_WS_INTERNATIONAL},
    {CProjectData::wsKeyboard, "kb.reg", 59, 11, 13, IDS_WS_KEYBOARD},
    {CProjectData::wsMouseCursors, "MouseCur.reg", wsCodeMouseCursors, 14, 14, IDS_WS_MOUSE_CURSORS},
    {CProjectData::wsMousePrefs, "MousePref.reg", 61, 15, 16, IDS_WS_MOUSE_PREFS},
    {CProjectData::wsDialup, "dialup.reg", wsCodeDialup, 17, 17, IDS_WS_DIALUP},
    {CProjectData::wsPower, "power.reg", 63, 18, 18, IDS_WS_POWER},
    {CProjectData::wsConsole, "console.reg", 64, 19, 19, IDS_WS_CONSOLE},
    {CProjectData::wsMultimedia, "multimedia.reg", wsCodeMultimedia, 20, 20, IDS_WS_MULTIMEDIA},
    {CProjectData::wsAdvanced, "advanced.reg", 66, 21, 24, IDS_WS_ADVANCED},
};

// Turns the code of a plain file into that of its group and then searches the table. Code 70
// becomes 62 and finds dialup.reg, 62 finds it directly, and 55 matches no row and gives null.
const WinSettingsGroup* FindWinSettingsGroup(int nCode)
{
    int nGroupCode = nCode;
    switch (nCode) {
    case wsCodeWallpaperPicture:
        nGroupCode = wsCodeWallpaper;
        break;
    case wsCodeCursorFile:
        nGroupCode = wsCodeMouseCursors;
        break;
    case wsCodeSoundFile:
        nGroupCode = wsCodeMultimedia;
        break;
    case wsCodeCommonPhoneBook:
    case wsCodeUserPhoneBook:
        nGroupCode = wsCodeDialup;
        break;
    default:
        break;
    }
    for (const WinSettingsGroup& group : kWinSettingsGroups) {
        if (group.nCode == nGroupCode)
            return &group;
    }
    return nullptr;
}
