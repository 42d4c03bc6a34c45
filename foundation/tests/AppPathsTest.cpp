/*
 * Checks the path helpers against what Windows itself reports: special folders against the shell's
 * answer, the temporary folder against the system's, and a long path against the short form made
 * from it. The tests work on the real user profile and on the shared settings, so whatever one of
 * them changes there is put back before it ends.
 */
#include "foundation/AppPaths.h"

#include "foundation/Globals.h"
#include "mfc/tests/TempFolder.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace {

bool IsFolder(const CString& path)
{
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(AppPathsTest, SpecialFoldersResolve)
{
    // Sampled before the first lookup and compared after it. The two are compared with each other,
    // not with null, because something else in the process may already have loaded the library.
    bool shellFolderLoaded = ::GetModuleHandleA("SHFolder.dll") != nullptr;
    char windows[MAX_PATH];
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(CString(windows), GetSpecialFolder(36));
    // The Windows folder comes from the kernel alone.
    EXPECT_EQ(shellFolderLoaded, ::GetModuleHandleA("SHFolder.dll") != nullptr);

    const int folders[] = {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_FAVORITES, CSIDL_FONTS, CSIDL_APPDATA,
                           CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_COOKIES, CSIDL_HISTORY, CSIDL_PROGRAM_FILES};
    for (int id : folders) {
        CString path = GetSpecialFolder(id);
        char expected[MAX_PATH] = "";
        ASSERT_EQ(S_OK, ::SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, expected)) << id;
        EXPECT_EQ(CString(expected), path) << id;
        EXPECT_TRUE(IsFolder(path)) << id;
    }
    EXPECT_EQ("", GetSpecialFolder(0x7E));
}

TEST(AppPathsTest, ProgramAndCacheFiles)
{
    CSettings& settings = GetGlobals().m_settings;
    // The settings are shared by the whole process. Only EXPECT checks stand between here and the
    // restore, so a failed check does not skip it.
    CString saved = settings.m_strModulePath;
    settings.m_strModulePath = "C:\\Program Files\\Zelvo";
    EXPECT_EQ("C:\\Program Files\\Zelvo\\Pentra.dll", GetAppFilePath("Pentra.dll"));
    EXPECT_EQ("C:\\Program Files\\Zelvo\\", GetAppFilePath(""));
    settings.m_strModulePath = saved;

    CString appData = GetSpecialFolder(CSIDL_APPDATA);
    CString cache = appData + "\\Zelvo-Soft\\ZBMData\\Cache";
    // Remembered so that a cache folder already on the machine is left alone afterwards.
    bool existed = IsFolder(cache);
    EXPECT_EQ(cache, GetCacheFolder(""));
    EXPECT_TRUE(IsFolder(cache));
    EXPECT_EQ(cache + "\\Outlook", GetCacheFolder("Outlook"));
    // Only the base cache folder gets created; for a named sub-folder the caller receives just a
    // path.
    EXPECT_FALSE(IsFolder(cache + "\\Outlook"));
    // RemoveDirectoryA takes empty folders only, so the order is innermost first, and a parent
    // holding anything else stays.
    if (!existed) {
        ::RemoveDirectoryA(cache);
        ::RemoveDirectoryA(appData + "\\Zelvo-Soft\\ZBMData");
        ::RemoveDirectoryA(appData + "\\Zelvo-Soft");
    }
}

TEST(AppPathsTest, TemporaryFileNames)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    EXPECT_EQ(CString(temp) + "report.html", GetTempFilePath("report.html"));

    CString first = GetTempFilePath("");
    CString second = GetTempFilePath("");
    EXPECT_EQ(0, first.Find(CString(temp) + "ZBM"));
    EXPECT_NE(first, second);
    // The generated name is only reserved by being unlikely: no file is created under it.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(first));
}

TEST(AppPathsTest, LongPathOfAShortOne)
{
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("A folder with a long name"));
    ASSERT_TRUE(folder.WriteBytes("A folder with a long name\\Some long file name.document", "x"));
    std::string longPath = folder.PathOf("A folder with a long name\\Some long file name.document");
    char shortPath[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetShortPathNameA(longPath.c_str(), shortPath, MAX_PATH));

    char buffer[MAX_PATH] = "";
    DWORD length = ResolveLongPath(shortPath, buffer, MAX_PATH);
    // The returned length leaves out the terminating zero, as size() does.
    EXPECT_EQ(longPath.size(), length);
    EXPECT_STREQ(longPath.c_str(), buffer);
    EXPECT_EQ(0u, ResolveLongPath(folder.PathOf("missing").c_str(), buffer, MAX_PATH));
}

}
