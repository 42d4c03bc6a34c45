#include "mfc/String.h"

#include <gtest/gtest.h>

TEST(CString, Basics)
{
    CString s("Hello");
    EXPECT_EQ(5, s.GetLength());
    EXPECT_STREQ("ell", s.Mid(1, 3));
}
