// Gathering an installed program: the tiny program's folder with a subfolder, a configuration
// file that names the folder (stored as a copy with path macros), a shared component, an extra
// folder of texts and registry records written by a stand-in exporter, every entry under the
// program's own name inside the backup, and places no program owns refused.
#include "engine/DataApp_Files.h"
#include "engine/DataApp_Folders.h"
#include "engine/DataApp_Registry.h"
#include "engine/DataApplicationObject.h"
#include "engine/ItemErrors.h"
#include "engine/PathMacros.h"
#include "engine/ProgramKeyExporter.h"
#include "engine/ProtectedFolders.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "mfc/testkit/TestFiles.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <set>
#include <string>

using namespace EngineTest;

namespace {

// The search goes on at n + 2, behind both the inserted backslash and the one it found. At n + 1
// it would find the same one again and never end. "C:\a" has its hit at 2, becomes "C:\\a" and is
// searched on from 4.
std::string Doubled(std::string text)
{
    for (size_t n = text.find('\\'); n != std::string::npos; n = text.find('\\', n + 2))
        text.insert(n, "\\");
    return text;
}

// Writes a .reg file naming the program's folder for every key but those it is told to fail.
class StandInExporter : public CProgramKeyExporter
{
public:
    BOOL ExportKey(const CDataApp_Registry& record, LPCSTR pszFile) override
    {
        // A key with "Missing" in its name plays the export that fails, and no file is written for
        // it.
        if (record.m_strKey.Find("Missing") >= 0)
            return FALSE;
        // The value names the install folder in registry form, which gives the backup a path to
        // replace by a macro in the exported file.
        return WriteWholeFile(pszFile, "REGEDIT4\r\n\r\n[" + std::string((LPCSTR)record.m_strKey) + "]\r\n\"Home\"=\"" +
                                           Doubled(m_home) + "\"\r\n\r\n");
    }
    // Kept with single backslashes, as on disk. ExportKey doubles them while writing.
    std::string m_home;
};

class ProgramBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_exe = m_install.PathOf("Tiny.exe");
        ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "\\TinyProgram.exe").c_str(), m_exe.c_str(), FALSE));
        ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "\\TinyServer.dll").c_str(), m_shared.PathOf("TinyServer.dll").c_str(),
                                FALSE));
        // The order matters: CreateDirectoryA makes one level at a time, so Texts has to be there
        // before Texts\Old.
        for (const std::string& folder : {m_install.PathOf("Plugins"), m_shared.PathOf("Texts"), m_shared.PathOf("Texts\\Old")})
            ::CreateDirectoryA(folder.c_str(), nullptr);
        ASSERT_TRUE(m_install.WriteBytes("Plugins\\plugin.dat", MakeBytes(3000, 1, false)));
        // The file holds the install folder as plain text, so the filtered copy has something to
        // replace.
        ASSERT_TRUE(m_install.WriteBytes("tiny.cfg", "home=" + m_install.Path() + "\r\nmode=fast\r\n"));
        ASSERT_TRUE(m_shared.WriteBytes("Texts\\a.txt", "a"));
        ASSERT_TRUE(m_shared.WriteBytes("Texts\\Old\\b.txt", "bb"));
        ASSERT_TRUE(m_shared.WriteBytes("Texts\\c.bin", "ccc"));
        m_exporter.m_home = m_install.Path();

        // A colon can't stand in a file name. The entries below show it as an underscore: "Tiny_
        // Program".
        m_program.m_strName = "Tiny: Program";
        m_program.m_strInstallFolder = m_install.Path().c_str();
        m_program.m_strMainFilePath = m_exe.c_str();
        m_program.m_bDetectionIncludeSub = 1;
        // The position in the list gives the entry its number: tiny.cfg becomes AFile\0 and
        // TinyServer.dll AFile\1. gone.dll is never created and must be left out without failing
        // the backup.
        AddFile("$$P_APPPATH$$\\tiny.cfg", TRUE);
        AddFile((m_shared.Path() + "\\TinyServer.dll").c_str(), FALSE);
        AddFile((m_shared.Path() + "\\gone.dll").c_str(), FALSE);
        // Nothing in the fixture deletes the records it allocates here and in the two helpers
        // below; they are left to the program's lists.
        CDataApp_Folders* pFolder = new CDataApp_Folders;
        pFolder->m_strFrom = (m_shared.Path() + "\\Texts\\").c_str();
        // The extension limits the folder to a.txt and Old\b.txt, while c.bin stays out.
        // Subfolders are taken although the record doesn't ask for them, since that is the
        // default.
        pFolder->m_strExtension = "txt";
        m_program.m_folders.Add(pFolder);
        // The first key becomes 0.reg. The second one makes the exporter fail, so it may leave a
        // line in the report but no entry.
        AddKey("HKEY_CURRENT_USER\\Software\\Zelvo Test\\Tiny");
        AddKey("HKEY_CURRENT_USER\\Software\\Zelvo Test\\Missing");
    }

    void AddFile(LPCSTR pszFrom, BOOL bFilter)
    {
        CDataApp_Files* pFile = new CDataApp_Files;
        pFile->m_strFrom = pszFrom;
        pFile->m_bFilter = bFilter;
        // The time stamp is not set here. A test checks that the backup fills it in.
        pFile->m_bCompareTimeStamp = 1;
        m_program.m_files.Add(pFile);
    }
    void AddKey(LPCSTR pszKey)
    {
        CDataApp_Registry* pKey = new CDataApp_Registry;
        pKey->m_strKey = pszKey;
        m_program.m_registryKeys.Add(pKey);
    }
    // "entry name|kind|tree path" of every record.
    static std::set<std::string> Entries(const CBackupItem& item)
    {
        // A set makes the comparison independent of the order in which the pieces were gathered.
        // Where position counts, a test looks at m_backupList itself.
        std::set<std::string> entries;
        for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<const CAddInfo*>(item.m_backupList[i]);
            entries.insert(std::string((LPCSTR)record.m_strEntryName) + "|" + std::to_string(record.m_nEntryKind) + "|" +
                           (LPCSTR)record.m_strTreePath);
        }
        return entries;
    }
    std::string PathOfEntry(const std::string& entry) const
    {
        for (INT_PTR i = 0; i < m_program.m_backupList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<const CAddInfo*>(m_program.m_backupList[i]);
            if (entry == (LPCSTR)record.m_strEntryName)
                return (LPCSTR)record.m_strPath;
        }
        // An empty string stands for an entry that is not in the list.
        return std::string();
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
    TempFolder m_install;
    TempFolder m_shared;
    std::string m_exe;
    StandInExporter m_exporter;
    CDataApplicationObject m_program;
};

}  // namespace

TEST_F(ProgramBackupTest, EveryPieceGoesUnderTheProgramsOwnName)
{
    ASSERT_EQ(itemOk, m_program.BackupProgram(&m_exporter));
    const std::string texts = m_shared.Path() + "\\Texts\\";
    // tiny.cfg appears twice: as a plain file of the install folder with kind 44 and as the
    // filtered copy AFile\0 with kind 49. The shared component, copied without a filter, has kind
    // 46. Only the files of the extra folder carry a tree path, the folder they were gathered
    // from.
    EXPECT_EQ((std::set<std::string>{"APP\\Tiny_ Program\\AppObj.xdat|0|", "APP\\Tiny_ Program\\Files\\Tiny.exe|44|",
                                     "APP\\Tiny_ Program\\Files\\tiny.cfg|44|",
                                     "APP\\Tiny_ Program\\Files\\Plugins\\plugin.dat|44|",
                                     "APP\\Tiny_ Program\\AFile\\0|49|", "APP\\Tiny_ Program\\AFile\\1|46|",
                                     "APP\\Tiny_ Program\\AFolder\\a.txt|47|" + texts,
                                     "APP\\Tiny_ Program\\AFolder\\Old\\b.txt|47|" + texts,
                                     "APP\\Tiny_ Program\\Reg\\0.reg|45|"}),
              Entries(m_program));
    // The list file has to be the first record, which the set above can't show.
    EXPECT_EQ("APP\\Tiny_ Program\\AppObj.xdat",
              std::string((LPCSTR) static_cast<CAddInfo*>(m_program.m_backupList[0])->m_strEntryName));

    // The copies in the program's own folder carry macros; the originals are untouched.
    const std::string work = std::string((LPCSTR)m_host.m_strTempDir) + "\\APP\\Tiny_ Program\\";
    // The entry points to the working copy and not to tiny.cfg itself. The copy is named AFile0,
    // without the backslash of the entry name.
    EXPECT_EQ(work + "AFile0", PathOfEntry("APP\\Tiny_ Program\\AFile\\0"));
    const std::string original = "home=" + m_install.Path() + "\r\nmode=fast\r\n";
    CString strCopy = ReadWholeFile(work + "AFile0").c_str();
    EXPECT_EQ(-1, strCopy.Find(m_install.Path().c_str())) << (LPCSTR)strCopy;
    EXPECT_EQ(0, strCopy.Find("home=$$P_"));
    // The roots are set on the shared table, because $$P_APPPATH$$ can't be expanded without them.
    // The registry text further down relies on the same call.
    GetPathMacros().SetRoots(m_program.m_strInstallFolder, m_program.m_strMainFilePath);
    GetPathMacros().ReplaceMacros(strCopy, TRUE, FALSE);
    // Folders come back as the macro table keeps them: upper case.
    EXPECT_EQ(0, strCopy.CompareNoCase(original.c_str())) << (LPCSTR)strCopy;
    EXPECT_EQ(original, ReadWholeFile(m_install.PathOf("tiny.cfg")));
    EXPECT_EQ(work + "0.reg", PathOfEntry("APP\\Tiny_ Program\\Reg\\0.reg"));
    CString strReg = ReadWholeFile(work + "0.reg").c_str();
    // Registry text holds the folder with doubled backslashes, so a search for the plain form
    // would find nothing even if the folder were still there.
    EXPECT_EQ(-1, strReg.Find(Doubled(m_install.Path()).c_str())) << (LPCSTR)strReg;
    GetPathMacros().ReplaceMacros(strReg, TRUE, TRUE);
    // Both sides are put in capitals, since a folder that comes from the table is expanded in
    // upper case.
    strReg.MakeUpper();
    CString strLine = ("\"HOME\"=\"" + Doubled(m_install.Path()) + "\"").c_str();
    strLine.MakeUpper();
    EXPECT_NE(-1, strReg.Find(strLine)) << (LPCSTR)strReg;
    // A key that can't be exported is reported by name, while the backup as a whole still ends
    // with itemOk.
    EXPECT_NE(-1, m_host.m_report.GetText().Find(LoadText(IDS_PROGRAM_KEY_NOT_EXPORTED) +
                                                  " HKEY_CURRENT_USER\\Software\\Zelvo Test\\Missing"));
    EXPECT_NE(0u, static_cast<CDataApp_Files*>(m_program.m_files[0])->m_nTimeStamp);

    // AppObj.xdat holds the list of everything else.
    CDataApplicationObject reader;
    ASSERT_TRUE(reader.LoadList((work + "AppObj.xdat").c_str()));
    std::set<std::string> expected = Entries(m_program);
    // The list file does not name itself, so its own entry is taken out before the comparison.
    expected.erase("APP\\Tiny_ Program\\AppObj.xdat|0|");
    EXPECT_EQ(expected, Entries(reader));
}

TEST_F(ProgramBackupTest, TwoProgramsKeepTheirFilesApart)
{
    CDataApplicationObject other;
    other.m_strName = "Other";
    CDataApp_Registry* pKey = new CDataApp_Registry;
    pKey->m_strKey = "HKEY_CURRENT_USER\\Software\\Zelvo Test\\Other";
    other.m_registryKeys.Add(pKey);
    // Both programs number their keys from 0 and so both write a 0.reg. The folder with the
    // program's name keeps the second backup from overwriting the file of the first.
    ASSERT_EQ(itemOk, m_program.BackupProgram(&m_exporter));
    ASSERT_EQ(itemOk, other.BackupProgram(&m_exporter));
    std::string mine = PathOfEntry("APP\\Tiny_ Program\\Reg\\0.reg");
    ASSERT_FALSE(mine.empty());
    // The heading in the file shows whose key it is, so this fails if the second program's export
    // took its place.
    EXPECT_NE(std::string::npos, ReadWholeFile(mine).find("[HKEY_CURRENT_USER\\Software\\Zelvo Test\\Tiny]"));
    EXPECT_TRUE(Exists(std::string((LPCSTR)m_host.m_strTempDir) + "\\APP\\Other\\0.reg"));
    EXPECT_TRUE(Exists(std::string((LPCSTR)m_host.m_strTempDir) + "\\APP\\Other\\AppObj.xdat"));
    EXPECT_TRUE(Exists(std::string((LPCSTR)m_host.m_strTempDir) + "\\APP\\Tiny_ Program\\AppObj.xdat"));
}

TEST_F(ProgramBackupTest, APlaceNoProgramOwnsIsNotGatheredAsItsFolder)
{
    char szWindows[MAX_PATH];
    ::GetWindowsDirectoryA(szWindows, sizeof(szWindows));
    for (const CString& strFolder : {CString("C:\\"), CString(szWindows), GetSpecialFolder(CSIDL_PROFILE)}) {
        SCOPED_TRACE((LPCSTR)strFolder);
        m_program.m_strInstallFolder = strFolder;
        // A refused install folder is no error for the item: the other pieces are still gathered,
        // and the refusal goes to the report.
        ASSERT_EQ(itemOk, m_program.BackupProgram(&m_exporter));
        // Kind 44 marks files gathered from the install folder, so not one of them may appear.
        for (const std::string& entry : Entries(m_program))
            EXPECT_EQ(std::string::npos, entry.find("|44|")) << entry;
        EXPECT_NE(-1, m_host.m_report.GetText().Find(LoadText(IDS_PROGRAM_FOLDER_REFUSED) + " " + strFolder));
    }
}

TEST(ProtectedFolders, RootsSystemFoldersProfilesAndWhatLiesAboveThem)
{
    char szWindows[MAX_PATH], szSystem[MAX_PATH];
    ::GetWindowsDirectoryA(szWindows, sizeof(szWindows));
    ::GetSystemDirectoryA(szSystem, sizeof(szSystem));
    CString strProfile = GetSpecialFolder(CSIDL_PROFILE);
    CString strProgramFiles = GetSpecialFolder(CSIDL_PROGRAM_FILES);
    // Paths that are empty, relative or just a drive count as protected too. Case and a trailing
    // backslash make no difference. The two Left calls cut off the last part, which gives the
    // folder above the system folder and the one above the profile.
    for (const CString& strFolder :
         {CString(""), CString("relative\\folder"), CString("C:"), CString("C:\\"), CString("c:\\"), CString("\\\\server\\share"),
          CString(szWindows), CString(szSystem) + "\\", CString(szSystem).Left(CString(szSystem).ReverseFind('\\')), strProfile,
          strProfile.Left(strProfile.ReverseFind('\\')), strProgramFiles, GetSpecialFolder(CSIDL_PERSONAL),
          GetSpecialFolder(CSIDL_APPDATA)}) {
        EXPECT_TRUE(IsProtectedFolder(strFolder)) << (LPCSTR)strFolder;
    }
    TempFolder temp;
    // Protection is not passed on to a program's folder inside the program files folder, nor to a
    // folder below a share. "Old" added to the Windows folder makes a neighbour with the same
    // beginning, so comparing beginnings of strings alone would be wrong.
    for (const CString& strFolder : {CString(temp.Path().c_str()), strProgramFiles + "\\Tiny Program",
                                     CString(szWindows) + "Old", CString("\\\\server\\share\\Tiny")}) {
        EXPECT_FALSE(IsProtectedFolder(strFolder)) << (LPCSTR)strFolder;
    }
}

TEST_F(ProgramBackupTest, RemovingLeavesPlacesNoProgramOwnsAndShallowKeys)
{
    // A definition whose detection found the user's documents folder and which names a key
    // directly below a root: neither is the program's to remove.
    CString strDocuments = GetSpecialFolder(CSIDL_PERSONAL);
    ::CreateDirectoryA(strDocuments, nullptr);
    // This file shows afterwards whether the documents folder was left alone.
    const std::string kept = std::string((LPCSTR)strDocuments) + "\\zelvo-kept.txt";
    ASSERT_TRUE(WriteWholeFile(kept, "kept"));
    HKEY hKey = nullptr;
    // The key sits directly below the root, the depth at which removal has to be refused. The
    // handle is closed at once, since just the key's existence matters.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, "Zelvo Shallow", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               &hKey, nullptr));
    ::RegCloseKey(hKey);
    CDataApplicationObject program;
    program.m_strName = "Greedy";
    program.m_strInstallFolder = strDocuments;
    program.m_bDetectionIncludeSub = 1;
    CDataApp_Registry* pKey = new CDataApp_Registry;
    pKey->m_strKey = "HKEY_CURRENT_USER\\Zelvo Shallow";
    program.m_registryKeys.Add(pKey);
    CDataApp_Registry* pRoot = new CDataApp_Registry;
    // The second record names a root with no key below it at all.
    pRoot->m_strKey = "HKEY_CURRENT_USER";
    program.m_registryKeys.Add(pRoot);

    // Refusing counts as success for the return value; what was left in place can be read in the
    // report.
    EXPECT_TRUE(program.RemoveProgramData());
    EXPECT_EQ("kept", ReadWholeFile(kept));
    // Opening does not create a key, so success proves that it is still there.
    EXPECT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, "Zelvo Shallow", 0, KEY_READ, &hKey));
    ::RegCloseKey(hKey);
    const CString strRefused = LoadText(IDS_PROGRAM_UNSAFE_REMOVAL);
    EXPECT_NE(-1, m_host.m_report.GetText().Find(strRefused + " " + strDocuments));
    EXPECT_NE(-1, m_host.m_report.GetText().Find(strRefused + " HKEY_CURRENT_USER\\Zelvo Shallow"));
    ::DeleteFileA(kept.c_str());
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Zelvo Shallow");
}
