#include "foundation/Identifiers.h"

#include <gtest/gtest.h>

namespace {

// Upper-case hexadecimal digits in the given layout, where '-', '{' and '}' stand for themselves.
bool Matches(const CString& text, const char* layout)
{
    if (text.GetLength() != (int)strlen(layout))
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (layout[i] == 'X' ? !((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) : ch != layout[i])
            return false;
    }
    return true;
}

}  // namespace

TEST(NewGuidString, RegistryFormOrDigitsOnly)
{
    const CString full = NewGuidString(FALSE);
    EXPECT_TRUE(Matches(full, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}")) << static_cast<LPCSTR>(full);
    const CString digits = NewGuidString(TRUE);
    EXPECT_TRUE(Matches(digits, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX")) << static_cast<LPCSTR>(digits);
}

TEST(NewGuidString, FieldsInRegistryOrder)
{
    // A random GUID carries its version 4 first in the third group and its variant (binary 10)
    // first in the fourth: both land there only when the fields are written in the right order.
    for (int i = 0; i < 8; ++i) {
        const CString full = NewGuidString(FALSE);
        ASSERT_EQ(38, full.GetLength());
        EXPECT_EQ('4', full[15]) << static_cast<LPCSTR>(full);
        EXPECT_NE(nullptr, strchr("89AB", full[20])) << static_cast<LPCSTR>(full);
    }
}

TEST(NewGuidString, EachCallGivesANewOne)
{
    EXPECT_STRNE(NewGuidString(TRUE), NewGuidString(TRUE));
    EXPECT_STRNE(NewGuidString(FALSE), NewGuidString(FALSE));
}

TEST(DriveLetterFromMask, LowestDriveBit)
{
    struct Case
    {
        DWORD mask;
        char letter;
    };
    const Case cases[] = {
        {0x10, 'E'},
        {0x1, 'A'},
        {0x6, 'B'},
        {0x2000000, 'Z'},
        {0xFFFFFFFF, 'A'},
        {0x84000000, '['},
        {0, '['},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(c.letter, DriveLetterFromMask(c.mask));
    }
}
