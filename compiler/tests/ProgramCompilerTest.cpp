// The compiler's reader in this process: how the values of a definition become the fields of the
// compiled records, and what a failed compile leaves.
#include "compiler/DataApp_Var.h"
#include "compiler/GException.h"
#include "compiler/ProgramCompiler.h"
#include "engine/DataApp_Files.h"
#include "engine/DataApp_Folders.h"
#include "engine/DataApp_Links.h"
#include "engine/DataApp_Registry.h"
#include "engine/DataApplicationObject.h"
#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits.h>
#include <string>

namespace {

// The smallest accepted form of each required group. The empty Version will do because Min and Max
// are optional.
const char kMain[] = "<Main><Name>Pad</Name></Main>";
const char kVersion[] = "<Version/>";
const char kPath[] = "<Path><FileName>pad.exe</FileName><Type>1</Type><KeyName>k</KeyName></Path>";
const char kRestore[] = "<Restore><RestorePath>C:\\Pad</RestorePath></Restore>";

// A definition whose one program holds the groups given, then those of the four required groups
// that are not given.
std::string Definition(const std::string& groups)
{
    // Appending the missing groups at the end is fine because the reader finds each group wherever
    // it stands.
    std::string program = groups;
    for (const char* required : {kMain, kVersion, kPath, kRestore}) {
        // Cuts the opening tag before its first ">" or "/": "<Main><Name>..." gives "<Main" and
        // "<Version/>" gives "<Version".
        std::string tag = std::string(required).substr(0, std::string(required).find_first_of(">/"));
        // Recognizes a group only when its tag carries no attributes or blanks. Otherwise the
        // standard group is added as well, and the reader still takes the first one, the caller's.
        if (groups.find(tag + ">") == std::string::npos && groups.find(tag + "/>") == std::string::npos)
            program += required;
    }
    return "<Backup><Program>" + program + "</Program></Backup>";
}

template <class RECORD>
const RECORD& Record(const COwnedObArray& list, int i)
{
    // The cast is unchecked, so RECORD must be the class that the reader puts into that list.
    return *static_cast<const RECORD*>(list.GetAt(i));
}

class ProgramCompilerTest : public ::testing::Test
{
protected:
    // Compiles the text as def.xml in the temporary folder.
    int Compile(const std::string& xml, CString& strError)
    {
        EXPECT_TRUE(m_folder.WriteBytes("def.xml", xml));
        m_compiler.SetXmlPath(m_folder.PathOf("def.xml").c_str());
        // The empty name derives the output, def.zpc, from the XML path, so the XML path has to be
        // set first.
        m_compiler.SetOutputPath(CString(), FALSE);
        return m_compiler.Compile(strError);
    }

    // Refers into the compiler's set, so the reference is good only until the next compile
    // replaces the definitions.
    const CDataApplicationObject& Program(int i = 0) const { return *m_compiler.GetDefinitions().GetAt(i); }

    CTestResourceModule m_resources{"Tonvel.dll"};
    TempFolder m_folder;
    CProgramCompiler m_compiler;
};

}  // namespace

// Each case gives some groups, has Definition fill in the required rest, and checks the one
// program that results. All cases share one compiler, so a value left over from an earlier case
// would show up too.
TEST_F(ProgramCompilerTest, ValuesOfTheSchema)
{
    using Check = std::function<void(const CDataApplicationObject&)>;
    struct Case
    {
        const char* name;
        std::string groups;
        // The checks return void, as ASSERT macros require; a failed ASSERT leaves only the check,
        // and the loop goes on with the next case.
        Check check;
    };
    const Case cases[] = {
        {"Note before Name is not read", "<Main><Note>n</Note><Name>Pad</Name></Main>",
         [](const CDataApplicationObject& p) {
             // Name is looked up first and found as the second child; the search for Note goes on
             // from there and meets nothing.
             EXPECT_STREQ("Pad", p.m_strName);
             EXPECT_STREQ("", p.m_strNote);
         }},
        {"Max before Min is not read", "<Version><Max>5</Max><Min>4</Min></Version>",
         [](const CDataApplicationObject& p) {
             EXPECT_STREQ("4", p.m_strMinVersion);
             EXPECT_STREQ("", p.m_strMaxVersion);
         }},
        {"the first of two groups counts", "<Main><Name>First</Name></Main><Main><Name>Second</Name></Main>",
         [](const CDataApplicationObject& p) { EXPECT_STREQ("First", p.m_strName); }},
        {"booleans in any case, empty ones keep the default",
         "<Path><FileName>f</FileName><Type>1</Type><KeyName>k</KeyName><IncludeSub></IncludeSub><Enable>FALSE</Enable>"
         "</Path><Restore><RestorePath>r</RestorePath><PathMustExist>tRuE</PathMustExist><Uninstall/></Restore>",
         [](const CDataApplicationObject& p) {
             // The empty IncludeSub keeps the 1 that ReadDefinitions sets, and the empty Uninstall
             // keeps the 1 it was constructed with.
             EXPECT_EQ(1u, p.m_bDetectionIncludeSub);
             EXPECT_EQ(0u, p.m_bEnabled);
             EXPECT_EQ(1u, p.m_bPathMustExist);
             EXPECT_EQ(1u, p.m_bUninstall);
         }},
        {"defaults", "",
         [](const CDataApplicationObject& p) {
             EXPECT_EQ(1u, p.m_bDetectionIncludeSub);
             EXPECT_EQ(1u, p.m_bEnabled);
             EXPECT_EQ(0u, p.m_bPathMustExist);
             EXPECT_EQ(1u, p.m_bUninstall);
             // No element of the schema fills these two fields, so they stay empty after reading.
             EXPECT_STREQ("", p.m_strInstallFolder);
             EXPECT_STREQ("", p.m_strMainFilePath);
         }},
        {"texts are taken as they stand", "<Restore><RestorePath>  C:\\a &amp; b\r\n</RestorePath></Restore>",
         [](const CDataApplicationObject& p) { EXPECT_STREQ("  C:\\a & b\r\n", p.m_strRestorePath); }},
        {"Key attributes without double quotes keep the default",
         "<RegistryKeys><Key IncludeSub=false>a</Key><Key IncludeSub='false'>b</Key></RegistryKeys>",
         [](const CDataApplicationObject& p) {
             ASSERT_EQ(2, p.m_registryKeys.GetSize());
             // Had either spelling been read as "false", the flag would be 0; the lookup yields
             // nothing for them, so the default 1 remains.
             EXPECT_EQ(1u, Record<CDataApp_Registry>(p.m_registryKeys, 0).m_bIncludeSub);
             EXPECT_EQ(1u, Record<CDataApp_Registry>(p.m_registryKeys, 1).m_bIncludeSub);
         }},
        {"values of a key in order, the inner Key among them",
         "<RegistryKeys><Key><Value>v1</Value><Value>v2</Value><Key>HKEY_CURRENT_USER\\X</Key><Key>second</Key>"
         "<Value>v3</Value></Key></RegistryKeys><RegistryKeys><Key>ignored</Key></RegistryKeys>",
         [](const CDataApplicationObject& p) {
             // Only the first RegistryKeys group is entered, so the key named "ignored" adds no
             // entry.
             ASSERT_EQ(1, p.m_registryKeys.GetSize());
             const CDataApp_Registry& key = Record<CDataApp_Registry>(p.m_registryKeys, 0);
             // The search for the inner Key starts from the first child and takes the first match,
             // not "second".
             EXPECT_STREQ("HKEY_CURRENT_USER\\X", key.m_strKey);
             // The Value search passes over other elements, so v3 is collected although it stands
             // behind both inner Keys.
             ASSERT_EQ(3, key.m_valueNames.GetSize());
             EXPECT_STREQ("v3", key.m_valueNames.GetAt(2));
         }},
        {"a File without From and To is kept empty", "<Files><File><Filter>true</Filter></File></Files>",
         [](const CDataApplicationObject& p) {
             ASSERT_EQ(1, p.m_files.GetSize());
             const CDataApp_Files& file = Record<CDataApp_Files>(p.m_files, 0);
             EXPECT_STREQ("", file.m_strFrom);
             // To falls back to the folder of an empty From, which is empty as well.
             EXPECT_STREQ("", file.m_strTo);
             EXPECT_EQ(1u, file.m_bFilter);
         }},
        {"a File's To defaults to the folder of From",
         "<Files><File><From>C:\\App\\bin\\app.exe</From></File><File><From>app.exe</From></File></Files>",
         [](const CDataApplicationObject& p) {
             ASSERT_EQ(2, p.m_files.GetSize());
             // The path is cut at its last backslash; the bare "app.exe" of the second File has
             // none, so its To is empty.
             EXPECT_STREQ("C:\\App\\bin", Record<CDataApp_Files>(p.m_files, 0).m_strTo);
             EXPECT_STREQ("", Record<CDataApp_Files>(p.m_files, 1).m_strTo);
         }},
        {"Folder attributes count only with From",
         "<Folders><Folder IncludeSub=\"false\" Extension=\"txt\"></Folder>"
         "<Folder Extension=\"\"><From>C:\\Data</From></Folder></Folders>",
         [](const CDataApplicationObject& p) {
             ASSERT_EQ(2, p.m_folders.GetSize());
             const CDataApp_Folders& empty = Record<CDataApp_Folders>(p.m_folders, 0);
             // The attribute says "false", but without From it is not applied, so the default 1
             // stays.
             EXPECT_EQ(1u, empty.m_bIncludeSub);
             EXPECT_STREQ("", empty.m_strExtension);
             const CDataApp_Folders& data = Record<CDataApp_Folders>(p.m_folders, 1);
             // For a Folder the missing To becomes the whole of From, not its parent.
             EXPECT_STREQ("C:\\Data", data.m_strTo);
             EXPECT_EQ(1u, data.m_bIncludeSub);
             EXPECT_STREQ("", data.m_strExtension);
         }},
        {"shortcuts", "<Links><Link><URL>FALSE</URL><IconIndex>none</IconIndex></Link><Link/></Links>",
         [](const CDataApplicationObject& p) {
             ASSERT_EQ(2, p.m_links.GetSize());
             EXPECT_EQ(0u, Record<CDataApp_Links>(p.m_links, 0).m_bUrl);
             // "none" has no digits and is read as 0, the same value the second Link gets without
             // any IconIndex.
             EXPECT_EQ(0u, Record<CDataApp_Links>(p.m_links, 0).m_nIconIndex);
             EXPECT_EQ(0u, Record<CDataApp_Links>(p.m_links, 1).m_nIconIndex);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString strError;
        // Must be an ASSERT: after a failed compile the set is empty and Program() would have no
        // definition to refer to.
        ASSERT_EQ(0, Compile(Definition(c.groups), strError)) << (LPCSTR)strError;
        EXPECT_STREQ("", strError);
        // The compiler is reused, so a count of 1 also shows that the previous case's definition
        // is gone.
        ASSERT_EQ(1, m_compiler.GetDefinitions().GetCount());
        c.check(Program());
    }
}

TEST_F(ProgramCompilerTest, NumbersAreReadUpToTheFirstCharacterThatIsNoDigit)
{
    struct Case
    {
        const char* text;
        int nValue;
    };
    // The same texts serve Type and IconIndex. -1 is not among them because IconIndex refuses it.
    const Case cases[] = {
        {"7", 7},        {"+12abc", 12}, {"-3", -3},           {" 5", 0},
        {"x1", 0},       {"", 0},        {"-", 0},             {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},        {"-99999999999", INT_MIN}, {"0012", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString strError;
        std::string path =
            std::string("<Path><FileName>f</FileName><Type>") + c.text + "</Type><KeyName>k</KeyName></Path>";
        std::string links = std::string("<Links><Link><IconIndex>") + c.text + "</IconIndex></Link></Links>";
        ASSERT_EQ(0, Compile(Definition(path + links), strError)) << (LPCSTR)strError;
        EXPECT_EQ(c.nValue, Program().m_nDetectionKind);
        // The icon index is stored unsigned, so -3 is expected as 4294967293.
        EXPECT_EQ((DWORD)c.nValue, Record<CDataApp_Links>(Program().m_links, 0).m_nIconIndex);
    }
}

TEST_F(ProgramCompilerTest, AFailedCompileKeepsNoDefinitionAndNamesAMissingFile)
{
    CString strError;
    // A successful compile comes first, so that the failed one has a definition to drop.
    ASSERT_EQ(0, Compile(Definition(""), strError));
    EXPECT_EQ(1, m_compiler.GetDefinitions().GetCount());

    // The Name element is present but empty, which raises the same code as a missing one.
    ASSERT_EQ(CGException::noMainName, Compile(Definition("<Main><Name/></Main>"), strError));
    EXPECT_STREQ("Could not find \"Main -> Name\" tag", strError);
    EXPECT_EQ(0, m_compiler.GetDefinitions().GetCount());

    m_compiler.SetXmlPath(m_folder.PathOf("missing.xml").c_str());
    // Derives the output path again; otherwise it would still be def.zpc and the last check would
    // look for the wrong file.
    m_compiler.SetOutputPath(CString(), FALSE);
    // Clears the text of the failure before, so that the next check cannot pass on a leftover.
    strError.Empty();
    EXPECT_EQ(CGException::fileUnreadable, m_compiler.Compile(strError));
    EXPECT_STREQ("File does not exist", strError);
    // GetFileAttributes fails for a path that does not exist, so this shows that no output file
    // was left.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_folder.PathOf("missing.zpc").c_str()));
}

TEST(CDataApp_Var, IsStoredAndLoadedByItsClassName)
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName("CDataApp_Var");
    ASSERT_EQ(RUNTIME_CLASS(CDataApp_Var), pClass);
    EXPECT_EQ(0u, pClass->m_wSchema);

    CDataApp_Var var;
    var.m_wValue = 0x1234;
    var.m_strTexts[0] = "Name";
    // The text at index 1 is left empty on purpose of the layout check: it must still take up its
    // zero length byte.
    var.m_strTexts[2] = "C:\\x";
    TempFolder folder;
    std::string path = folder.PathOf("var.bin");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&var);
        // Flushes the archive into the file; the end of the block then closes the file, so it can
        // be read back below.
        ar.Close();
    }
    // New class tag, schema 0, the name, then the body: the value and three counted texts.
    const char kStored[] = "\xFF\xFF\x00\x00\x0C\x00" "CDataApp_Var" "\x34\x12" "\x04" "Name" "\x00" "\x04" "C:\\x";
    // The explicit length keeps the zero bytes inside the literal and drops only its terminator.
    // The literal is written in pieces because a hex escape takes in all hex digits that follow:
    // "\x00" joined directly to "CDataApp_Var" would swallow the C.
    EXPECT_EQ(std::string(kStored, sizeof(kStored) - 1), ReadWholeFile(path));

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // ReadObject finds the class by the stored name and creates the object, which then belongs to
    // the caller; hence the delete at the end.
    CObject* pLoaded = ar.ReadObject(RUNTIME_CLASS(CDataApp_Var));
    ASSERT_NE(nullptr, pLoaded);
    CDataApp_Var* pVar = static_cast<CDataApp_Var*>(pLoaded);
    EXPECT_EQ(0x1234, pVar->m_wValue);
    EXPECT_STREQ("Name", pVar->m_strTexts[0]);
    EXPECT_STREQ("", pVar->m_strTexts[1]);
    EXPECT_STREQ("C:\\x", pVar->m_strTexts[2]);
    delete pLoaded;
}

TEST_F(ProgramCompilerTest, AnOutputThatIsTheDefinitionUnderAnotherNameIsRefused)
{
    const std::string kDefinition = Definition("");
    ASSERT_TRUE(m_folder.WriteBytes("def.xml", kDefinition));
    ASSERT_TRUE(m_folder.MakeFolder("sub"));
    // A hard link is a second directory entry for the same file, so writing through linked.zpc
    // would change def.xml. The temporary folder must lie on a volume that supports hard links.
    ASSERT_TRUE(::CreateHardLinkA(m_folder.PathOf("linked.zpc").c_str(), m_folder.PathOf("def.xml").c_str(), nullptr));
    m_compiler.SetXmlPath(m_folder.PathOf("def.xml").c_str());
    // The first path differs from def.xml only in spelling, by a detour through "sub" and by case.
    // The second has a different name altogether, so no comparison of path texts could reveal that
    // it is the same file.
    for (std::string output : {m_folder.PathOf("sub\\..\\DEF.XML"), m_folder.PathOf("linked.zpc")}) {
        SCOPED_TRACE(output);
        m_compiler.SetOutputPath(output.c_str(), FALSE);
        CString strError;
        EXPECT_EQ(CGException::outputNotCreated, m_compiler.Compile(strError));
        EXPECT_STREQ("Failed to create output file name\r\n"
                     "The compiled file would replace the program definition file itself.",
                     strError);
        // The refusal must come before anything is written, so the definition is compared byte for
        // byte.
        EXPECT_EQ(kDefinition, m_folder.ReadBytes("def.xml"));
    }
}
