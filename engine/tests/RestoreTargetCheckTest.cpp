// The one check before a restore writes a file: devices, parts of dots, relative targets and
// targets outside the folder the user chose are refused; ordinary targets pass in each mode.
#include "engine/RestoreTargetCheck.h"

#include <gtest/gtest.h>

TEST(RestoreTargetCheck, RefusesWhatWouldNotLandInItsPlace)
{
    struct Case
    {
        const char* pszTarget;
        const char* pszRoot;  // the chosen folder; "" back to the original place
        RestoreTargetCheck expected;
    };
    const Case cases[] = {
        // Back to where it came from.
        {"C:\\Users\\me\\file.txt", "", targetOk},
        {"\\\\server\\share\\docs\\a.doc", "", targetOk},
        {"C:\\a\\...name\\b.txt", "", targetOk},
        {"C:\\Users\\me\\..\\..\\Windows\\x.dll", "", targetDotPart},
        {"C:\\Users\\.\\file.txt", "", targetDotPart},
        {"C:/Users/me/../x.txt", "", targetDotPart},
        {"C:\\a\\...\\b.txt", "", targetDotPart},
        {"C:\\a\\. .\\b.txt", "", targetDotPart},
        {"C:\\out\\nul.txt", "", targetDevice},
        {"C:\\out\\Com3\\file.txt", "", targetDevice},
        {"C:\\out\\LPT1", "", targetDevice},
        {"C:\\out\\con .log", "", targetDevice},
        {"C:\\out\\console.txt", "", targetOk},
        {"file.txt", "", targetNotFull},
        {"\\file.txt", "", targetNotFull},
        {"C:file.txt", "", targetNotFull},
        {"C:\\", "", targetNotFull},
        {"\\\\server\\share", "", targetNotFull},
        {"", "", targetNotFull},
        // Into a chosen folder (below it, or straight into it).
        {"D:\\Restored\\Users\\me\\file.txt", "D:\\Restored", targetOk},
        {"d:\\restored\\file.txt", "D:\\Restored\\", targetOk},
        {"D:\\file.txt", "D:\\", targetOk},
        {"D:\\RestoredMore\\file.txt", "D:\\Restored", targetOutside},
        {"D:\\Restored", "D:\\Restored", targetOutside},
        {"E:\\Restored\\file.txt", "D:\\Restored", targetOutside},
        {"D:\\Restored\\..\\file.txt", "D:\\Restored", targetDotPart},
        {"D:\\Restored\\aux\\file.txt", "D:\\Restored", targetDevice},
        // The empty folder of mode 1 or 2 gives a relative target; a chosen folder of dots or
        // without a root holds nothing.
        {"\\Users\\me\\file.txt", "", targetNotFull},
        {"D:\\x\\file.txt", "D:\\x\\..", targetOutside},
        {"D:\\x\\file.txt", "x", targetOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CheckRestoreTarget(c.pszTarget, c.pszRoot)) << c.pszTarget << " in " << c.pszRoot;
    EXPECT_EQ(targetNotFull, CheckRestoreTarget(nullptr, nullptr));
}
