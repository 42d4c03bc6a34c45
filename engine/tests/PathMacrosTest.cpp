// Path macros on this machine's folders: collapse and expansion of paths, registry export text and
// binary files.
#include "engine/PathMacros.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace EngineTest;

namespace {

// The path comes back unchanged when the lookup gives 0 or a length of MAX_PATH and more, so a
// path that can't be resolved can still be compared by its own text.
CString LongForm(const CString& strPath)
{
    char sz[MAX_PATH] = "";
    DWORD n = ResolveLongPath(strPath, sz, MAX_PATH);
    return n > 0 && n < MAX_PATH ? CString(sz) : strPath;
}

// The parameter is a copy, so the caller's string keeps its case.
CString Lower(CString str)
{
    str.MakeLower();
    return str;
}

// The fixture uses the one shared table through a const reference. Tests that need program paths
// build their own CPathMacros and call SetRoots on that, so the shared table keeps its roots.
class PathMacros : public ::testing::Test
{
protected:
    const CPathMacros& m_macros = GetPathMacros();
    TempFolder m_scratch;

    CString Windows() const { return GetSpecialFolder(CSIDL_WINDOWS); }
};

}  // namespace

TEST_F(PathMacros, TableHasTheAlwaysRowsInOrderAndOnlyFoldersTheSystemGives)
{
    // Rows 0 to 16 must exist on any machine, though their folder may be empty. A row from 17 on
    // may exist only with a folder, which the loop below checks.
    ASSERT_GE(m_macros.GetCount(), 17);
    const char* const first[] = {"$$P_WIN$$", "$$P_WINTEMP$$", "$$P_PROGRAM_FILES$$", "$$P_DESKTOP$$"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(CString(first[i]), m_macros.GetMacro(i));
    EXPECT_EQ(CString("$$P_SYSTEM$$"), m_macros.GetMacro(16));
    for (int i = 0; i < m_macros.GetCount(); i++) {
        CString strUpper = m_macros.GetFolder(i);
        strUpper.MakeUpper();
        // Folders are kept in upper case, so an expanded path comes back with its folder in
        // capitals whatever case it had before.
        EXPECT_EQ(strUpper, m_macros.GetFolder(i));
        if (i >= 17) {
            EXPECT_FALSE(m_macros.GetFolder(i).IsEmpty()) << (LPCSTR)m_macros.GetMacro(i);
        }
    }
    EXPECT_EQ(Windows().CompareNoCase(m_macros.GetFolder(0)), 0);
}

TEST_F(PathMacros, EveryFolderCollapsesAndExpandsBackToItself)
{
    for (int i = 0; i < m_macros.GetCount(); i++) {
        CString strFolder = m_macros.GetFolder(i);
        // One of the first 17 rows can lack a folder here, and an empty folder gives no path to
        // try.
        if (strFolder.IsEmpty())
            continue;
        SCOPED_TRACE((LPCSTR)m_macros.GetMacro(i));
        // The folder goes in as lower case while the table holds capitals, so only a search that
        // ignores case can find it.
        CString strOriginal = Lower(strFolder) + "\\Sub Folder\\File.TXT";
        CString strPath = strOriginal;
        EXPECT_TRUE(m_macros.ReplaceMacrosNoCase(strPath, FALSE, FALSE));
        // The test asks for some macro at the very start, not for the macro of row i. A folder
        // inside that of an earlier row takes the earlier macro: the system folder below Windows
        // becomes $$P_WIN$$ plus the rest.
        EXPECT_EQ(0, strPath.Find("$$P_"));
        // What follows the folder keeps its case.
        EXPECT_NE(-1, strPath.Find("\\Sub Folder\\File.TXT"));
        EXPECT_TRUE(m_macros.ReplaceMacros(strPath, FALSE, FALSE));
        // Case is ignored because the folder was lower case before and is upper case after the
        // expansion.
        EXPECT_EQ(0, strPath.CompareNoCase(strOriginal)) << (LPCSTR)strPath;
    }
}

TEST_F(PathMacros, ShortFormsCollapseLikeTheirLongForms)
{
    // Without this check an empty list of short forms would let the loop below pass having tested
    // nothing.
    ASSERT_GT(m_macros.GetShortCount(), 0);
    for (int i = 0; i < m_macros.GetShortCount(); i++) {
        CString strShort = m_macros.GetShortFolder(i);
        SCOPED_TRACE((LPCSTR)strShort);
        CString strPath = strShort;
        EXPECT_TRUE(m_macros.ReplaceMacrosNoCase(strPath, FALSE, FALSE));
        EXPECT_EQ(0, strPath.Find("$$P_"));
        m_macros.ReplaceMacros(strPath, FALSE, FALSE);
        // Expansion gives the long folder where the short one stood, so both sides are brought to
        // their long form before they are compared.
        EXPECT_EQ(0, LongForm(strPath).CompareNoCase(LongForm(strShort)));
    }
    char szShort[MAX_PATH] = "";
    CString strProgramFiles = GetSpecialFolder(CSIDL_PROGRAM_FILES);
    ASSERT_GT(::GetShortPathNameA(strProgramFiles, szShort, MAX_PATH), 0u);
    CString strPath = CString(szShort) + "\\x.exe";
    ASSERT_TRUE(m_macros.ReplaceMacrosNoCase(strPath, FALSE, FALSE));
    EXPECT_EQ(CString("$$P_PROGRAM_FILES$$\\x.exe"), strPath);
}

TEST_F(PathMacros, FirstFolderOfTheTableWins)
{
    // The Windows folder is row 0 and is tried before the later rows, so "\temp" stays as plain
    // text behind $$P_WIN$$ even if another row names that folder.
    CString strPath = Lower(Windows()) + "\\temp\\x.txt";
    ASSERT_TRUE(m_macros.ReplaceMacrosNoCase(strPath, FALSE, FALSE));
    EXPECT_EQ(CString("$$P_WIN$$\\temp\\x.txt"), strPath);
    // The folder stands twice and not at the start, so the search has to go through the whole text
    // and go on after its first hit.
    strPath = "Path=" + Lower(Windows()) + "\\System32\\Drivers;" + Lower(Windows()) + "\\Fonts";
    ASSERT_TRUE(m_macros.ReplaceMacrosNoCase(strPath, FALSE, FALSE));
    EXPECT_EQ(CString("Path=$$P_WIN$$\\System32\\Drivers;$$P_WIN$$\\Fonts"), strPath);
}

TEST_F(PathMacros, PathWithoutAKnownFolderStaysAsItWas)
{
    CString strPath = "q:\\Nowhere\\Known\\File.txt";
    // FALSE means that nothing was replaced, and the text must then be exactly as it was,
    // including its case.
    EXPECT_FALSE(m_macros.ReplaceMacrosNoCase(strPath, TRUE, FALSE));
    EXPECT_EQ(CString("q:\\Nowhere\\Known\\File.txt"), strPath);
    CString strEmpty;
    // An empty string counts as success, so TRUE does not prove that a macro was put in.
    EXPECT_TRUE(m_macros.ReplaceMacrosNoCase(strEmpty, FALSE, FALSE));
    EXPECT_TRUE(strEmpty.IsEmpty());
    EXPECT_FALSE(m_macros.ReplaceMacros(strPath, TRUE, FALSE));
}

TEST_F(PathMacros, DoubledBackslashesInRegistryExportText)
{
    // With the last argument TRUE, the folder is written and searched with doubled backslashes:
    // C:\WINDOWS stands in the text as C:\\WINDOWS. The line is expanded and then collapsed back
    // to what it was.
    CString strWindows = m_macros.GetFolder(0);
    CString strDoubled = strWindows;
    strDoubled.Replace("\\", "\\\\");
    CString strLine = "\"Path\"=\"$$P_WIN$$\\\\System\"";
    ASSERT_TRUE(m_macros.ReplaceMacros(strLine, FALSE, TRUE));
    EXPECT_EQ("\"Path\"=\"" + strDoubled + "\\\\System\"", strLine);
    ASSERT_TRUE(m_macros.ReplaceMacrosNoCase(strLine, FALSE, TRUE));
    EXPECT_EQ(CString("\"Path\"=\"$$P_WIN$$\\\\System\""), strLine);
}

TEST_F(PathMacros, ProgramPathsExeFirstInLongAndShortForm)
{
    // A folder outside every folder of the table, with a long name that has a short form.
    CString strApp = "C:\\Zelvo Test Program Folder " + CString(std::to_string(::GetCurrentProcessId()).c_str());
    // The process id in the name keeps two runs at the same time apart. CreateDirectoryA fails for
    // a folder that exists already, so the test starts with an empty one.
    ASSERT_TRUE(::CreateDirectoryA(strApp, nullptr));
    CString strExe = strApp + "\\Long Program Name.exe";
    // The file has to exist on disk, because GetShortPathNameA below can't give a short name for a
    // missing one.
    ASSERT_TRUE(WriteWholeFile(std::string(strExe), "exe"));
    CPathMacros macros;
    macros.SetRoots(strApp, strExe);
    CString strPath = Lower(strExe) + " /x " + strApp + "\\Data";
    ASSERT_TRUE(macros.ReplaceMacrosNoCase(strPath, TRUE, FALSE));
    // The program file is tried before its folder. The other way round, the folder inside the
    // file's path would be replaced first and leave "$$P_APPPATH$$\long program name.exe".
    EXPECT_EQ(CString("$$P_APPPATHEXE$$ /x $$P_APPPATH$$\\Data"), strPath);
    CString strNoApp = Lower(strExe);
    // The second argument decides whether the program's own paths take part. With FALSE just the
    // table is left, and this folder lies outside it, so nothing is found.
    EXPECT_FALSE(macros.ReplaceMacrosNoCase(strNoApp, FALSE, FALSE));
    ASSERT_TRUE(macros.ReplaceMacros(strPath, TRUE, FALSE));
    // Program paths come back in the case given to SetRoots, unlike the table's folders with their
    // capitals, so this comparison can be exact.
    EXPECT_EQ(strExe + " /x " + strApp + "\\Data", strPath);

    char szShort[MAX_PATH] = "";
    ASSERT_GT(::GetShortPathNameA(strExe, szShort, MAX_PATH), 0u);
    CString strShort = szShort;
    // SetRoots was given long paths, yet the short form of the program file is recognised too.
    ASSERT_TRUE(macros.ReplaceMacrosNoCase(strShort, TRUE, FALSE));
    EXPECT_EQ(CString("$$P_APPPATHEXE$$"), strShort);
    ::DeleteFileA(strExe);
    ::RemoveDirectoryA(strApp);
}

TEST_F(PathMacros, AProgramInsideAFolderOfTheTableFollowsItsOwnFolder)
{
    // Installed in the program files folder, restored into another folder: its paths go along.
    CString strApp = GetSpecialFolder(CSIDL_PROGRAM_FILES) + "\\Zelvo Tiny";
    CPathMacros macros;
    macros.SetRoots(strApp, strApp + "\\Tiny.exe");
    CString strLine = "\"Home\"=\"" + strApp + "\",\"Run\"=\"" + Lower(strApp) + "\\Tiny.exe\"";
    strLine.Replace("\\", "\\\\");
    // Program paths go before the table. If $$P_PROGRAM_FILES$$ won here, the expansion below
    // would lead back to the old place instead of D:\Apps\Tiny.
    ASSERT_TRUE(macros.ReplaceMacrosNoCase(strLine, TRUE, TRUE));
    EXPECT_EQ(CString("\"Home\"=\"$$P_APPPATH$$\",\"Run\"=\"$$P_APPPATHEXE$$\""), strLine);
    // A second SetRoots replaces the first pair of paths, which is how one text moves to a new
    // folder.
    macros.SetRoots("D:\\Apps\\Tiny", "D:\\Apps\\Tiny\\Tiny.exe");
    ASSERT_TRUE(macros.ReplaceMacros(strLine, TRUE, TRUE));
    EXPECT_EQ(CString("\"Home\"=\"D:\\\\Apps\\\\Tiny\",\"Run\"=\"D:\\\\Apps\\\\Tiny\\\\Tiny.exe\""), strLine);
    // Without the program's paths the table's folder is taken.
    CString strPath = strApp + "\\Tiny.exe";
    ASSERT_TRUE(macros.ReplaceMacrosNoCase(strPath, FALSE, FALSE));
    EXPECT_EQ(0, strPath.Find("$$P_PROGRAM_FILES$$"));
}

TEST_F(PathMacros, ProgramPathsInRegistryTextAreDoubledToo)
{
    CPathMacros macros;
    // A single backslash before "new" would read back as a line break.
    macros.SetRoots("C:\\new app", "C:\\new app\\run.exe");
    // One macro fills its whole value and the other has a doubled backslash behind it. Both must
    // come out doubled all the way through, with no single backslash at the join.
    CString strLine = "\"Exe\"=\"$$P_APPPATHEXE$$\",\"Data\"=\"$$P_APPPATH$$\\\\data\"";
    ASSERT_TRUE(macros.ReplaceMacros(strLine, TRUE, TRUE));
    EXPECT_EQ(CString("\"Exe\"=\"C:\\\\new app\\\\run.exe\",\"Data\"=\"C:\\\\new app\\\\data\""), strLine);
    ASSERT_TRUE(macros.ReplaceMacrosNoCase(strLine, TRUE, TRUE));
    EXPECT_EQ(CString("\"Exe\"=\"$$P_APPPATHEXE$$\",\"Data\"=\"$$P_APPPATH$$\\\\data\""), strLine);
}

TEST_F(PathMacros, RegistryExportFileSurvivesCollapseThenExpand)
{
    CString strAppData = GetSpecialFolder(CSIDL_APPDATA);
    CString strDoubled = strAppData;
    strDoubled.Replace("\\", "\\\\");
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zelvo Test]\r\n"
                       "\"Store\"=\"" + std::string(strDoubled) + "\\\\Zelvo\\\\Mail Store\"\r\n"
                       "\"Plain\"=\"Keep This Case\"\r\n";
    std::string file = m_scratch.PathOf("export.reg");
    ASSERT_TRUE(WriteWholeFile(file, text));
    // The file is rewritten in place: the same name is read back below. The last argument means
    // doubled backslashes, as it does for strings.
    ASSERT_TRUE(m_macros.RewriteRegFilePaths(file.c_str(), FALSE, TRUE));
    std::string collapsed = ReadWholeFile(file);
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zelvo Test]\r\n"
              "\"Store\"=\"$$P_APPDATA$$\\\\Zelvo\\\\Mail Store\"\r\n"
              "\"Plain\"=\"Keep This Case\"\r\n",
              collapsed);
    ASSERT_TRUE(m_macros.ReplaceMacrosInRegFile(file.c_str(), FALSE, TRUE));
    std::string expanded = ReadWholeFile(file);
    // The expanded folder may differ in case from the original, so the whole text is compared
    // without case. The check after it then makes sure that an untouched line kept its own.
    EXPECT_EQ(0, CString(expanded.c_str()).CompareNoCase(text.c_str())) << expanded;
    EXPECT_NE(std::string::npos, expanded.find("\"Plain\"=\"Keep This Case\""));
}

TEST_F(PathMacros, BinaryFileIsRewrittenWithItsLengthAdjusted)
{
    CString strWindows = m_macros.GetFolder(0);
    std::string lower = std::string(Lower(strWindows));
    std::string head("\x01\x02\xFF", 3);
    // The folder stands twice between control bytes and zeros, next to a macro that was there from
    // the start. Text behind a zero byte must be handled as well, so the data can't be treated as
    // one C string.
    std::string original = head + lower + "\\system32\\drv.sys" + std::string(1, '\0') + "plain" +
                           std::string(1, '\0') + "$$P_WIN$$\\already" + std::string(1, '\0') + lower + "\\last";
    std::string file = m_scratch.PathOf("data.bin");
    ASSERT_TRUE(WriteWholeFile(file, original));
    ASSERT_TRUE(m_macros.RewriteRegFilePaths(file.c_str(), FALSE, FALSE));
    // The file is not padded to its old size. With c:\windows, 10 characters become the 9 of
    // $$P_WIN$$, so two hits make it 2 bytes shorter.
    std::string collapsed = head + "$$P_WIN$$\\system32\\drv.sys" + std::string(1, '\0') + "plain" +
                            std::string(1, '\0') + "$$P_WIN$$\\already" + std::string(1, '\0') + "$$P_WIN$$\\last";
    EXPECT_EQ(collapsed, ReadWholeFile(file));

    ASSERT_TRUE(m_macros.ReplaceMacrosInRegFile(file.c_str(), FALSE, FALSE));
    std::string upper = std::string(strWindows);
    // The macro that was in the file from the start is expanded too, so collapse and expansion
    // together do not give back the original bytes.
    std::string expanded = head + upper + "\\system32\\drv.sys" + std::string(1, '\0') + "plain" +
                           std::string(1, '\0') + upper + "\\already" + std::string(1, '\0') + upper + "\\last";
    EXPECT_EQ(expanded, ReadWholeFile(file));
}

TEST_F(PathMacros, TextFileOnAnotherDriveThanTheTemporaryFolderIsReplaced)
{
    // DRIVE_NO_ROOT_DIR means that no volume is mounted there. The test needs a second drive,
    // since a plain rename can't carry a finished file from one volume to another.
    if (::GetDriveTypeA("R:\\") == DRIVE_NO_ROOT_DIR)
        GTEST_SKIP() << "no drive R: in this environment";
    std::string file = "R:\\zelvo-macros-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    std::string windows = std::string(m_macros.GetFolder(0));
    ASSERT_TRUE(WriteWholeFile(file, "first " + windows + "\\Fonts\r\nsecond line\r\n"));
    EXPECT_TRUE(m_macros.RewriteRegFilePaths(file.c_str(), FALSE, FALSE));
    EXPECT_EQ("first $$P_WIN$$\\Fonts\r\nsecond line\r\n", ReadWholeFile(file));
    ::DeleteFileA(file.c_str());
}

TEST_F(PathMacros, FileThatCannotBeRewrittenStaysAsItWas)
{
    EXPECT_FALSE(m_macros.RewriteRegFilePaths(m_scratch.PathOf("missing.reg").c_str(), FALSE, FALSE));
    EXPECT_FALSE(m_macros.ReplaceMacrosInRegFile(m_scratch.PathOf("missing.bin").c_str(), FALSE, FALSE));
    // The count of 8 covers the two mark bytes and three wide characters. Without it the string
    // would end at the first zero byte, after "R".
    std::string utf16("\xFF\xFE" "R\0E\0G\0", 8);
    ASSERT_TRUE(WriteWholeFile(m_scratch.PathOf("wide.reg"), utf16));
    EXPECT_FALSE(m_macros.RewriteRegFilePaths(m_scratch.PathOf("wide.reg").c_str(), FALSE, FALSE));
    // A file starting with the UTF-16 mark is refused as a whole, and its bytes must be the same
    // afterwards.
    EXPECT_EQ(utf16, ReadWholeFile(m_scratch.PathOf("wide.reg")));
}
