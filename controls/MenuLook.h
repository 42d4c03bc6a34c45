// CMenuLook: the process-wide choices of the owner-drawn menu's look (TQMenu): the system's class,
// the theme, the two look switches, and the colour lightening its drawing uses.
//
// The XP look (a flat look with a shaded icon column and framed selections) is drawn when the DC
// is not palette-based and either the system is Windows XP with a non-classic theme and the
// on-XP switch is on, or it is any other system (or theme) and the elsewhere switch is on;
// everything else gets the classic look. Set the switches on the user-interface thread.
#pragma once

#include "mfc/Afx.h"

class CMenuLook
{
public:
    // The system's class, from its version: 0 Windows 9x below version 4, 1 another NT system,
    // 2 another Windows 9x, 3 Windows 98, 4 Windows ME, 5 NT 4, 6 Windows 2000, 7 Windows XP.
    enum { OS_OLD_9X = 0, OS_NT_OTHER = 1, OS_9X = 2, OS_98 = 3, OS_ME = 4, OS_NT4 = 5, OS_2000 = 6, OS_XP = 7 };

    // Padding of the icon column: wider in the XP look with icon effects.
    static constexpr int kIconPadding = 4;
    static constexpr int kIconPaddingWithEffects = 7;

    // Computed once.
    static int GetOSClass();
    // Takes another class from now on (a test standing in for another system).
    static void SetOSClass(int nClass);
    // Whether the user's theme is "Windows Classic" (HKCU Software\Microsoft\Plus!\Themes\Current);
    // looked at once, and again after RecheckTheme.
    static BOOL IsClassicTheme();
    static void RecheckTheme();
    // Windows XP with a non-classic theme.
    static BOOL IsThemedXP();

    // The look for drawing into hDC (NULL: the choice without the DC's part).
    static BOOL UseXPLook(HDC hDC = nullptr);
    // The two switches: on XP on and elsewhere off at start.
    static void SetXPLookOnXP(BOOL bOn);
    static void SetXPLookElsewhere(BOOL bOn);
    // Icon effects (a wider icon column and faded and shadowed images in the XP look): always on.
    static BOOL HasIconEffects() { return TRUE; }
    // Whether a disabled item is drawn selected: in the classic look only.
    static BOOL SelectsDisabledItems(BOOL bXPLook) { return !bXPLook; }

    // Each of red, green and blue moved towards 255 by the fraction f (0 < f < 1).
    static COLORREF Lighten(COLORREF clr, double f);
};
