/*
 * Compares the values held by the one CGlobals object with what Windows itself reports at the time
 * of the test: version flags against GetVersionExA, colours and brushes against the system
 * colours. GetGlobals has to hand out the same object each time. Brushes are checked by reading
 * their LOGBRUSH back.
 */
#include "foundation/Globals.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalsTest, VersionFlagsFollowThePlatform)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(::GetVersionExA(&version));
    const CGlobals& globals = GetGlobals();
    EXPECT_EQ(version.dwPlatformId == VER_PLATFORM_WIN32_NT, !!globals.m_bNT);
    EXPECT_EQ(globals.m_bNT && version.dwMajorVersion >= 5, !!globals.m_bNT5);
    EXPECT_EQ(globals.m_bNT && version.dwMajorVersion < 5, !!globals.m_bNT4OrOlder);
    EXPECT_FALSE(globals.m_bWin9x);
    EXPECT_FALSE(globals.m_bWinMe);
    EXPECT_EQ(&globals, &GetGlobals());
}

TEST(GlobalsTest, LookFollowsTheSystemColours)
{
    const CGlobals& globals = GetGlobals();
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), globals.m_clrBtnFace);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHTTEXT), globals.m_clrHiliteText);
    EXPECT_EQ(0xFF0000u, globals.m_clrBlue);
    EXPECT_EQ(::GetSysColorBrush(COLOR_BTNSHADOW), globals.m_hbrBtnShadow);

    LOGBRUSH face = {};
    ASSERT_EQ((int)sizeof(face), ::GetObjectA(globals.m_hbrBtnFace, sizeof(face), &face));
    EXPECT_EQ(globals.m_clrBtnFace, face.lbColor);
    LOGBRUSH halftone = {};
    ASSERT_EQ((int)sizeof(halftone), ::GetObjectA(globals.m_hbrHalftone, sizeof(halftone), &halftone));
    // Above 8 bits per pixel the halftone is a solid brush with the mean of face and highlight in
    // each channel, halves cut: 240 and 255 give 247. At lower depths it is a pattern brush.
    if (globals.m_nBitsPerPixel > 8) {
        EXPECT_EQ((UINT)BS_SOLID, halftone.lbStyle);
        EXPECT_EQ((GetRValue(globals.m_clrBtnFace) + GetRValue(globals.m_clrBtnHilite)) / 2, GetRValue(halftone.lbColor));
        EXPECT_EQ((GetBValue(globals.m_clrBtnFace) + GetBValue(globals.m_clrBtnHilite)) / 2, GetBValue(halftone.lbColor));
    } else {
        EXPECT_EQ((UINT)BS_DIBPATTERNPT, halftone.lbStyle);
    }
}

}
