// The built-in exclusions resolved in the Wine prefix, and the text-file test.
#include "engine/ExcludedFolder.h"
#include "engine/ProjectData.h"
#include "engine/TextFileTest.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <vector>

using namespace EngineTest;

namespace {

// The argument is a copy, so the caller's string keeps its case. Expected paths go through here
// because the resolved entries are held in capitals and both Contains and the folder map compare
// case exactly.
CString Upper(CString str)
{
    str.MakeUpper();
    return str;
}

// GetNext returns the current entry and moves pos on, which becomes null after the tail, so an
// empty list gives an empty vector.
std::vector<CString> Files(const CProjectData& p)
{
    std::vector<CString> files;
    for (POSITION pos = p.m_listExcludedFiles.GetHeadPosition(); pos != nullptr;)
        files.push_back(p.m_listExcludedFiles.GetNext(pos));
    return files;
}

bool Contains(const std::vector<CString>& items, const CString& item)
{
    for (const CString& s : items) {
        if (s == item)
            return true;
    }
    return false;
}

// Gives the map's own entry, not a copy, or null when the key is absent. The cast is unchecked, so
// the map may hold nothing but CExcludedFolder objects.
const CExcludedFolder* ExcludedFolder(const CProjectData& p, const CString& strKey)
{
    CObject* pObject = nullptr;
    return p.m_mapExcludedFolders.Lookup(strKey, pObject) ? static_cast<CExcludedFolder*>(pObject) : nullptr;
}

}  // namespace

TEST(Exclusions, BuiltInListHasTheFourteenRowsInOrder)
{
    CProjectData p;
    p.BuildBuiltInExclusions();
    // Patterns and labels are parallel arrays: one index names a row in both. Both sizes are
    // asserted before rows 0, 10 and 13 are read, so a short list stops the test instead of being
    // indexed past its end.
    ASSERT_EQ(14, (int)p.m_arrExcludePatterns.GetSize());
    ASSERT_EQ(14, (int)p.m_arrExcludeLabels.GetSize());
    EXPECT_EQ(CString("\\*.crmlog"), p.m_arrExcludePatterns[0]);
    EXPECT_EQ(CString("ComPlus"), p.m_arrExcludeLabels[0]);
    // Building only stores the rows; the $$...$$ placeholders stay in the text until
    // ResolveExclusions replaces them.
    EXPECT_EQ(CString("$$P_WIN$$\\Registration\\*.clb"), p.m_arrExcludePatterns[10]);
    EXPECT_EQ(CString("$$P_APPDATA$$\\..\\NTUSER.DAT"), p.m_arrExcludePatterns[13]);
    EXPECT_TRUE(p.m_arrExcludeLabels[13].IsEmpty());
    // Building again starts afresh.
    p.BuildBuiltInExclusions();
    EXPECT_EQ(14, (int)p.m_arrExcludePatterns.GetSize());
}

TEST(Exclusions, ResolvedOnThisMachine)
{
    CString strWindows = Upper(GetSpecialFolder(CSIDL_WINDOWS));
    // Three characters keep the backslash: C:\WINDOWS gives C:\, so file names are appended to
    // strRoot without a separator.
    CString strRoot = strWindows.Left(3);
    CString strRegistration = strWindows + "\\REGISTRATION";
    CString strDebug = strWindows + "\\DEBUG";
    // The folder has to exist before ResolveExclusions runs, because a row without a wildcard
    // becomes an excluded folder only if the folder is found on disk. The flag is false when DEBUG
    // was already there, and then the test leaves it in place at the end.
    bool bMadeDebug = ::CreateDirectoryA(strDebug, nullptr) != FALSE;

    CProjectData p;
    p.BuildBuiltInExclusions();
    p.ResolveExclusions();
    std::vector<CString> files = Files(p);
    EXPECT_TRUE(Contains(files, strRoot + "PAGEFILE.SYS"));
    EXPECT_TRUE(Contains(files, strRoot + "HIBERFIL.SYS"));
    EXPECT_TRUE(Contains(files, strWindows + "\\NETLOGON.CHG"));
    // The profile's own registry hive and index, though the application data lies deeper here
    // (<profile>\AppData\Roaming): not the files of the same names in <profile>\AppData.
    CString strProfile = Upper(GetSpecialFolder(CSIDL_PROFILE));
    CString strAppData = Upper(GetSpecialFolder(CSIDL_APPDATA));
    ASSERT_EQ(strProfile + "\\APPDATA\\ROAMING", strAppData) << "the layout this test is about";
    EXPECT_TRUE(Contains(files, strProfile + "\\NTUSER.DAT"));
    EXPECT_TRUE(Contains(files, strProfile + "\\INDEX.DAT"));
    // Taken literally, $$P_APPDATA$$\..\NTUSER.DAT climbs one level from ROAMING to APPDATA and
    // ends at this path, which must not be listed.
    EXPECT_FALSE(Contains(files, strProfile + "\\APPDATA\\NTUSER.DAT"));
    EXPECT_FALSE(Contains(files, strProfile + "\\APPDATA\\INDEX.DAT"));
    // The common application data is the folder of all users at the drive's top (C:\ProgramData):
    // the DRM store lies in it, and the system files that moved with it are named where they lie.
    CString strCommon = Upper(GetSpecialFolder(CSIDL_COMMON_APPDATA));
    ASSERT_EQ(strRoot + "PROGRAMDATA", strCommon) << "the layout this test is about";
    const CExcludedFolder* pDrm = ExcludedFolder(p, strCommon + "\\MICROSOFT\\WINDOWS\\DRM");
    ASSERT_NE(nullptr, pDrm);
    EXPECT_EQ(CString("*.*"), pDrm->m_strPatterns);
    EXPECT_EQ(nullptr, ExcludedFolder(p, strRoot + "DRM")) << "a user's folder C:\\DRM";
    CString strSystem = Upper(GetSpecialFolder(CSIDL_SYSTEM));
    EXPECT_TRUE(Contains(files, strSystem + "\\MSDTC\\MSDTC.LOG"));
    EXPECT_TRUE(Contains(files, strWindows + "\\TASKS\\SCHEDLGU.TXT"));

    // A wildcard row is split at its last backslash: $$P_WIN$$\Registration\*.clb becomes the key
    // C:\WINDOWS\REGISTRATION with the pattern *.CLB.
    const CExcludedFolder* pRegistration = ExcludedFolder(p, strRegistration);
    ASSERT_NE(nullptr, pRegistration);
    EXPECT_EQ(CString("*.CLB"), pRegistration->m_strPatterns);
    // The row \*.crmlog names no drive and resolves to the root of the Windows drive. Its key
    // keeps the trailing backslash, as in C:\, while the other folder keys have none.
    const CExcludedFolder* pRoot = ExcludedFolder(p, strRoot);
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(CString("*.CRMLOG"), pRoot->m_strPatterns);

    // Existing folders are excluded whole.
    const CExcludedFolder* pDebug = ExcludedFolder(p, strDebug);
    ASSERT_NE(nullptr, pDebug);
    // An empty pattern string is what marks a folder as excluded whole, in contrast to the
    // wildcard entries above.
    EXPECT_TRUE(pDebug->m_strPatterns.IsEmpty());
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    char szLong[MAX_PATH];
    // The temporary path can come back in its short 8.3 form, while the map is keyed by the long
    // one. A result of 0 means that the path could not be resolved.
    ASSERT_GT(ResolveLongPath(szTemp, szLong, MAX_PATH), 0u);
    CString strTemp = Upper(szLong);
    strTemp = strTemp.Left(strTemp.GetLength() - 1);
    const CExcludedFolder* pTemp = ExcludedFolder(p, strTemp);
    ASSERT_NE(nullptr, pTemp) << (LPCSTR)strTemp;
    EXPECT_TRUE(pTemp->m_strPatterns.IsEmpty());

    // A missing folder without a wildcard is a file.
    if (::GetFileAttributesA(strWindows + "\\CSC") == INVALID_FILE_ATTRIBUTES) {
        EXPECT_TRUE(Contains(files, strWindows + "\\CSC"));
    }
    // Raising an entry to capitals must change nothing, which proves that the whole list is
    // already in the form the lookups rely on.
    for (const CString& file : files)
        EXPECT_EQ(Upper(file), file);
    if (bMadeDebug)
        ::RemoveDirectoryA(strDebug);
}

// Runs the build and resolve pair twice on the same object. Equal counts show that the second
// round neither appends the files again nor adds further folder keys.
TEST(Exclusions, ResolvingTwiceKeepsOneEntryEach)
{
    CProjectData p;
    p.BuildBuiltInExclusions();
    p.ResolveExclusions();
    size_t nFiles = Files(p).size();
    INT_PTR nFolders = p.m_mapExcludedFolders.GetCount();
    p.BuildBuiltInExclusions();
    p.ResolveExclusions();
    EXPECT_EQ(nFiles, Files(p).size());
    EXPECT_EQ(nFolders, p.m_mapExcludedFolders.GetCount());
}

TEST(TextFile, ExtensionsTellTextFiles)
{
    struct Case
    {
        const char* path;
        BOOL bText;
    };
    // The extension is what follows the last dot of the last path component, in any case. So
    // C:\folder.txt\README has none, archive.cpp.zip counts as zip, and a bare trailing dot as in
    // "x." is not a text file.
    const Case cases[] = {
        {"C:\\src\\MAIN.CPP", TRUE},   {"export.reg", TRUE},       {"C:\\a.b\\notes.Txt", TRUE},
        {"page.htm", TRUE},            {"x.csv", TRUE},            {"x.jav", TRUE},
        {"manual.pdf", FALSE},         {"C:\\folder.txt\\README", FALSE}, {"noextension", FALSE},
        {"archive.cpp.zip", FALSE},    {"x.", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bText, IsTextFile(c.path)) << c.path;
}
