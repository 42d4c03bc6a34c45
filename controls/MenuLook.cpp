/*
 * Decides which look the menu gets and lightens its colours. The system's class and the theme are
 * worked out on first use and kept in process-wide atomics, where a negative value means not yet
 * known; RecheckTheme puts the theme back to that. UseXPLook combines both with the two switches
 * and the DC's palette capability, so a change to any of them counts from the next call on.
 */
#include "controls/MenuLook.h"

#include <algorithm>
#include <atomic>
#include <string.h>

namespace {

const char kThemeKey[] = "Software\\Microsoft\\Plus!\\Themes\\Current";
const char kClassicTheme[] = "Windows Classic.theme";

std::atomic<int> g_nOSClass{-1};
// -1: not looked at yet.
std::atomic<int> g_nClassicTheme{-1};
std::atomic<bool> g_bXPLookOnXP{true};
std::atomic<bool> g_bXPLookElsewhere{false};

int ComputeOSClass()
{
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    // Systems that do not know the longer structure refuse its size, so the call is made again
    // with the shorter one.
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
            return CMenuLook::OS_NT_OTHER;
    }
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (info.dwMajorVersion < 4)
            return CMenuLook::OS_OLD_9X;
        if (info.dwMajorVersion == 4 && info.dwMinorVersion == 10)
            return CMenuLook::OS_98;
        if (info.dwMajorVersion == 4 && info.dwMinorVersion == 90)
            return CMenuLook::OS_ME;
        return CMenuLook::OS_9X;
    }
    if (info.dwMajorVersion == 4)
        return CMenuLook::OS_NT4;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0)
        return CMenuLook::OS_2000;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1)
        return CMenuLook::OS_XP;
    // NT systems before 4 and after 5.1 end here, 5.2 for example.
    return CMenuLook::OS_NT_OTHER;
}

BOOL ReadClassicTheme()
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kThemeKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    char szValue[MAX_PATH + 1] = "";
    DWORD dwType = 0;
    DWORD cbValue = MAX_PATH;
    LONG lResult = ::RegQueryValueExA(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(szValue), &cbValue);
    ::RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return FALSE;
    // A registry string may lack its terminator; the array has one byte more than cbValue allows,
    // so one always fits. Below, only the end is compared, so the folder before the file name does
    // not matter.
    szValue[std::min<DWORD>(cbValue, MAX_PATH)] = '\0';
    size_t nLength = strlen(szValue);
    size_t nSuffix = sizeof kClassicTheme - 1;
    return nLength >= nSuffix && lstrcmpiA(szValue + nLength - nSuffix, kClassicTheme) == 0;
}

}  // namespace

int CMenuLook::GetOSClass()
{
    int nClass = g_nOSClass;
    if (nClass < 0) {
        nClass = ComputeOSClass();
        g_nOSClass = nClass;
    }
    return nClass;
}

void CMenuLook::SetOSClass(int nClass)
{
    g_nOSClass = nClass;
}

BOOL CMenuLook::IsClassicTheme()
{
    int nClassic = g_nClassicTheme;
    if (nClassic < 0) {
        nClassic = ReadClassicTheme() ? 1 : 0;
        g_nClassicTheme = nClassic;
    }
    return nClassic == 1;
}

void CMenuLook::RecheckTheme()
{
    g_nClassicTheme = -1;
}

BOOL CMenuLook::IsThemedXP()
{
    return GetOSClass() == OS_XP && !IsClassicTheme();
}

BOOL CMenuLook::UseXPLook(HDC hDC)
{
    if (hDC != nullptr && (::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) != 0)
        return FALSE;
    return IsThemedXP() ? g_bXPLookOnXP.load() : g_bXPLookElsewhere.load();
}

void CMenuLook::SetXPLookOnXP(BOOL bOn)
{
    g_bXPLookOnXP = bOn != FALSE;
}

void CMenuLook::SetXPLookElsewhere(BOOL bOn)
{
    g_bXPLookElsewhere = bOn != FALSE;
}

COLORREF CMenuLook::Lighten(COLORREF clr, double f)
{
    // The negated test also turns away a NaN. Fractions are cut off: 0x3B is 59, and 0.85 gives 59
    // + 196 * 0.85 = 225.6, so 225.
    if (!(f > 0.0 && f < 1.0))
        return clr;
    auto channel = [f](BYTE c) { return (BYTE)(c + (255 - c) * f); };
    return RGB(channel(GetRValue(clr)), channel(GetGValue(clr)), channel(GetBValue(clr)));
}
