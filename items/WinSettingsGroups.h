// The groups of the Windows settings item: which job choice selects each, its .reg file and code,
// the keys it writes and its caption on the restore page; and the codes of the plain files that
// travel with a group.
#pragma once

#include "engine/ProjectData.h"

// One key of the settings: its full path, whether the registry editor exports it with its
// subkeys, and the values the own writer writes (none listed: all of them).
struct WinSettingsKeyRow
{
    LPCSTR pszKey;
    BOOL bSubKeys;
    LPCSTR apszValues[4];
};

struct WinSettingsGroup
{
    CProjectData::ItemOption nOption;
    LPCSTR pszFileName;
    int nCode;         // of the group's .reg file, and of its row on the restore page
    int nFirstRow;     // of kWinSettingsKeys
    int nLastRow;
    UINT nCaptionId;
};

// Item codes of the plain files.
enum WinSettingsFileCode
{
    wsCodeItem = 55,
    wsCodeWallpaperPicture = 56,
    wsCodeWallpaper = 67,
    wsCodeMouseCursors = 60,
    wsCodeDialup = 62,
    wsCodeMultimedia = 65,
    wsCodeCursorFile = 68,
    wsCodeSoundFile = 69,
    wsCodeCommonPhoneBook = 70,
    wsCodeUserPhoneBook = 71,
};

const int kWinSettingsKeyCount = 25;
const int kWinSettingsGroupCount = 11;
extern const WinSettingsKeyRow kWinSettingsKeys[kWinSettingsKeyCount];
// In the order of collection.
extern const WinSettingsGroup kWinSettingsGroups[kWinSettingsGroupCount];

// The group whose .reg file or plain file carries the code; NULL for other codes.
const WinSettingsGroup* FindWinSettingsGroup(int nCode);
