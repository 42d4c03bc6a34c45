// The resource fixture library built beside the test program.
#pragma once

#include "mfc/String.h"
#include "mfc/testkit/TestFiles.h"

inline CString FixtureLibraryPath()
{
    return (TestProgramFolder() + "\\FoundationFixture.dll").c_str();
}
