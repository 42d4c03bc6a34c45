// The special-folder lookup on a system without its own shell-folder library: the copy a
// self-extracting backup carries is loaded instead, and can be freed so that its file goes.
#include "foundation/AppPaths.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_asked;

// A system whose "SHFolder.dll" cannot be loaded; other libraries load as usual.
HMODULE LoadWithoutSystemLibrary(LPCSTR pszPath)
{
    g_asked.push_back(pszPath);
    if (std::string(pszPath) == "SHFolder.dll")
        return nullptr;
    return ::LoadLibraryA(pszPath);
}

TEST(ShellFolderFallback, TheCarriedCopyServesWhenTheSystemHasNone)
{
    char szSystem[MAX_PATH] = "";
    ::GetSystemDirectoryA(szSystem, MAX_PATH);
    TempFolder folder;
    std::string copy = folder.PathOf("shfolder.dll");
    ASSERT_TRUE(::CopyFileA((std::string(szSystem) + "\\shfolder.dll").c_str(), copy.c_str(), FALSE));
    CString strExpected = GetSpecialFolder(CSIDL_PERSONAL);
    ASSERT_FALSE(strExpected.IsEmpty());

    g_asked.clear();
    SetShellFolderLoader(LoadWithoutSystemLibrary);
    // Before the copy is known, the lookup has nothing to ask.
    EXPECT_TRUE(GetSpecialFolder(CSIDL_PERSONAL).IsEmpty());
    SetFallbackShellFolderLibrary(copy.c_str());
    EXPECT_STREQ(strExpected, GetSpecialFolder(CSIDL_PERSONAL));
    EXPECT_EQ((std::vector<std::string>{"SHFolder.dll", "SHFolder.dll", copy}), g_asked);
    // Bound once: a later lookup loads nothing again.
    EXPECT_STREQ(strExpected, GetSpecialFolder(CSIDL_PERSONAL));
    EXPECT_EQ(3u, g_asked.size());

    UnloadFallbackShellFolderLibrary();
    EXPECT_TRUE(::DeleteFileA(copy.c_str())) << ::GetLastError();
    SetFallbackShellFolderLibrary("");
    SetShellFolderLoader(nullptr);
    EXPECT_STREQ(strExpected, GetSpecialFolder(CSIDL_PERSONAL));
}

}  // namespace
