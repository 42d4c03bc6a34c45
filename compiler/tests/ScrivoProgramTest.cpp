// Scrivo.exe itself, run as its own process and driven as a user would: a path typed into the
// XML box, Compile clicked, the compiled-file and result boxes read, the "Error" box answered.
#include "engine/DataApplicationList.h"
#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Captions tell windows of the process apart: the main dialog is looked up under the first, the
// "Error" box under the second.
const char kMainCaption[] = "Vintrel Program Definition Compiler";
const char kBoxCaption[] = "Scrivo";
// Besides being an expected text, this decides in ScrivoWindow::Compile whether an "Error" box has
// to be answered.
const char kSuccess[] = "The operation was successful";
const char kOutputFailed[] = "Failed to create output file name";
// Compared with the message box letter for letter, spelling and line break included, so it can
// change only together with the program's own text.
const char kMissingResourceDll[] = "Error missing Reource file Tonvel.dll\nPlease re-install the Application";

// A full path, so that the program is found whatever folder a test starts it in.
std::string Program()
{
    return TestProgramFolder() + "\\Scrivo.exe";
}

// Every name in the folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    // A folder that can't be listed gives an empty list, which the callers that compare exact
    // contents report as a mismatch.
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = data.cFileName;
        // The search reports the folder itself and its parent under these two names; they would
        // spoil the comparisons with a list of files.
        if (name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    // The order in which the search returns names depends on the file system, while the tests
    // compare with lists written in alphabetical order.
    std::sort(names.begin(), names.end());
    return names;
}

// The program's main dialog, and what a user does with it.
class ScrivoWindow
{
public:
    // Building the object already waits for the dialog, recognised by its Compile button and
    // caption. A dialog that doesn't appear shows up as a null handle, which the fixture's SetUp
    // checks.
    explicit ScrivoWindow(ProgramRun& run) : m_run(run), m_hMain(run.WaitForWindow(IDC_SCRIVO_COMPILE, kMainCaption)) {}

    HWND Handle() const { return m_hMain; }

    // Types the path, sets the rename box and clicks Compile; waits for the outcome in the result
    // box. With a failed compile the "Error" box that follows is answered. The result text.
    std::string Compile(const std::string& xmlPath, bool bRename = false)
    {
        SetControlText(m_hMain, IDC_SCRIVO_XML_PATH, xmlPath.c_str());
        ::SendMessageA(TestControl(m_hMain, IDC_SCRIVO_RENAME), BM_SETCHECK, bRename ? BST_CHECKED : BST_UNCHECKED, 0);
        // Compile takes any text in this box as the outcome. Left uncleared, the "successful" of
        // an earlier compile would end the wait at once and be returned for the new one.
        SetControlText(m_hMain, IDC_SCRIVO_RESULT, "");
        // Posted: a click sent would wait for the "Error" box that this thread has to answer.
        ::PostMessageA(m_hMain, WM_COMMAND, MAKEWPARAM(IDC_SCRIVO_COMPILE, BN_CLICKED),
                       (LPARAM)TestControl(m_hMain, IDC_SCRIVO_COMPILE));
        CString strResult;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. After a timeout the empty text counts as a failed compile below.
        EXPECT_TRUE(m_run.WaitUntil([&] {
            strResult = GetControlText(m_hMain, IDC_SCRIVO_RESULT);
            return !strResult.IsEmpty();
        })) << "no result";
        // The result text can be read while the "Error" box is still on its way or open, so the
        // box is dealt with before returning; otherwise it would stand in front of the dialog for
        // the next call.
        if (strResult != kSuccess)
            AnswerErrorBox();
        return std::string(strResult);
    }

    // Read it after Compile has returned; it is whatever name the program put into its box for
    // that compile.
    std::string OutputPath() const { return std::string(GetControlText(m_hMain, IDC_SCRIVO_OUTPUT_PATH)); }

    void Close()
    {
        // The dialog's cancel command ends the program, and waiting for the exit makes a process
        // that hangs on closing a test failure.
        ClickButton(m_hMain, IDCANCEL);
        EXPECT_TRUE(m_run.WaitForExit());
    }

private:
    // Returns void so that ASSERT_NE can be used. Its failure leaves this function alone: Compile
    // goes on and still returns the result text it read.
    void AnswerErrorBox()
    {
        HWND hBox = m_run.WaitForWindow(kMessageBoxTextId, kBoxCaption);
        ASSERT_NE(nullptr, hBox) << "no \"Error\" box";
        EXPECT_EQ("Error", GetControlText(hBox, kMessageBoxTextId));
        ClickButton(hBox, IDOK);
        // The click may return before the box is gone. Waiting for its window to vanish keeps the
        // next Compile or Close from reaching the dialog while the box is still up.
        EXPECT_TRUE(m_run.WaitUntil([hBox] { return !::IsWindow(hBox); }));
    }

    ProgramRun& m_run;
    HWND m_hMain;
};

// Gives each test a folder and a program process of its own. Within one test the same dialog
// serves all compiles, so a test also shows that the program can go on after an earlier success or
// failure.
class ScrivoProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
        // started process and a dialog handle.
        ASSERT_TRUE(m_run.Started());
        ASSERT_NE(nullptr, m_window.Handle()) << "no main dialog";
    }
    void TearDown() override { m_window.Close(); }

    // Puts a fixture file into the test's folder under the target name and returns its full path,
    // ready to be typed into the dialog. The fixture itself stays untouched, since output is
    // written beside the definition.
    std::string CopyFixture(const std::string& name, const std::string& target)
    {
        EXPECT_TRUE(m_folder.WriteBytes(target, ReadWholeFile(TestFixturePath(name))));
        return m_folder.PathOf(target);
    }

    // The order of these three members matters: the process needs the folder's path and the window
    // needs the process. Destruction runs the other way round, so the folder outlives the program
    // that was started in it.
    TempFolder m_folder;
    ProgramRun m_run{Program(), "", m_folder.Path()};
    ScrivoWindow m_window{m_run};
};

}  // namespace

// Compiles two definitions and compares the output with stored files byte for byte, then loads
// that output through the engine's own list class and stores it again. The compiler's format and
// the engine's reader are thus held to the same bytes.
TEST_F(ScrivoProgramTest, DefinitionsCompileToTheExpectedBytesThatTheEngineReadsBack)
{
    for (const char* name : {"full", "bare"}) {
        SCOPED_TRACE(name);
        std::string xml = CopyFixture(std::string(name) + ".xml", std::string(name) + ".xml");
        std::string expected = ReadWholeFile(TestFixturePath(std::string(name) + ".zpc"));
        // With nothing to expect, an empty output would count as a match.
        ASSERT_FALSE(expected.empty());
        // The second compile writes the same bytes again over the first one's file.
        for (int nRun = 0; nRun < 2; ++nRun) {
            EXPECT_EQ(kSuccess, m_window.Compile(xml));
            // The output lands beside the definition, with its extension replaced: full.xml gives
            // full.zpc.
            EXPECT_EQ(m_folder.PathOf(std::string(name) + ".zpc"), m_window.OutputPath());
            EXPECT_EQ(expected, m_folder.ReadBytes(std::string(name) + ".zpc"));
        }

        // The engine reads every record back: stored again, they give the same bytes.
        CDataApplicationList list;
        ASSERT_TRUE(list.LoadZpcFile(m_folder.PathOf(std::string(name) + ".zpc").c_str()));
        {
            // The inner block ends the life of the file object before the stored bytes are read
            // back. The archive is closed before that, which flushes its buffer into the file.
            CFile file(m_folder.PathOf("stored.zpc").c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            list.Serialize(ar);
            ar.Close();
        }
        EXPECT_EQ(expected, m_folder.ReadBytes("stored.zpc"));
    }
    // Taken after the loop, so the picture shows the dialog after the second compile of "bare".
    SaveScreenshot(m_window.Handle(), "scrivo_compiled");

    CDataApplicationList list;
    // full.zpc is still in the folder from the loop above. Now single fields are checked, which a
    // pure round trip of bytes couldn't vouch for.
    ASSERT_TRUE(list.LoadZpcFile(m_folder.PathOf("full.zpc").c_str()));
    ASSERT_EQ(2, list.GetCount());
    // The name and the URL contain & and <, which XML text can't hold as plain characters. Finding
    // them here shows that the compiler decoded the definition's text and didn't copy its markup.
    EXPECT_STREQ("Text & Pad <Pro>", list.GetAt(0)->m_strName);
    EXPECT_STREQ("http://example.com/pad?a=1&b=<2>", list.GetAt(0)->m_strHomePageUrl);
    EXPECT_EQ(4, list.GetAt(0)->m_registryKeys.GetSize());
    EXPECT_EQ(2, list.GetAt(0)->m_files.GetSize());
    EXPECT_EQ(1, list.GetAt(1)->m_files.GetSize());
    // The file records of both programs share one class tag.
    std::string bytes = m_folder.ReadBytes("full.zpc");
    // An MFC archive writes a class name with the first object of that class and refers back to it
    // for later ones. The two programs hold 2 + 1 = 3 file records, yet the name may occur once; a
    // second copy would mean the sharing was lost.
    size_t nFirst = bytes.find("CDataApp_Files");
    ASSERT_NE(std::string::npos, nFirst);
    EXPECT_EQ(std::string::npos, bytes.find("CDataApp_Files", nFirst + 1));
}

namespace {

// A definition of one program, line by line: 1 Backup, 2 Program, 3 Main, 4 Version, 5 Path,
// 6 Restore, then the extra lines from 7 on. An empty part leaves its line empty.
const char kScrivoMain[] = "<Main><Name>Pad</Name></Main>";
// Each of these parts is valid and takes one line, so a case can swap one for a faulty part and
// leave the others in place.
const char kScrivoVersion[] = "<Version><Min>1</Min></Version>";
const char kScrivoPath[] =
    "<Path><FileName>pad.exe</FileName><Type>1</Type><KeyName>HKEY_CURRENT_USER\\Software\\Pad</KeyName></Path>";
const char kScrivoRestore[] = "<Restore><RestorePath>C:\\Pad</RestorePath></Restore>";
// The complete children of a valid Path. Cases append a faulty optional tag to them, so that the
// missing-child checks don't fire first.
const char kPathChildren[] = "<FileName>pad.exe</FileName><Type>1</Type><KeyName>k</KeyName>";

std::string ScrivoDefinition(const std::string& main, const std::string& version, const std::string& path,
                       const std::string& restore, const std::string& extra = std::string())
{
    std::string text =
        "<Backup>\r\n<Program>\r\n" + main + "\r\n" + version + "\r\n" + path + "\r\n" + restore + "\r\n";
    if (!extra.empty())
        text += extra + "\r\n";
    return text + "</Program>\r\n</Backup>\r\n";
}

// The four required parts are valid here, so an error message can come from the extra lines alone.
std::string WithExtra(const std::string& extra)
{
    return ScrivoDefinition(kScrivoMain, kScrivoVersion, kScrivoPath, kScrivoRestore, extra);
}

// Replaces the content of Path and keeps the rest valid; the order of the children counts, as the
// cases with swapped tags show.
std::string PathWith(const std::string& children)
{
    return ScrivoDefinition(kScrivoMain, kScrivoVersion, "<Path>" + children + "</Path>", kScrivoRestore);
}

// The same for the content of Restore, which is the last of the four required parts.
std::string RestoreWith(const std::string& children)
{
    return ScrivoDefinition(kScrivoMain, kScrivoVersion, kScrivoPath, "<Restore>" + children + "</Restore>");
}

// One faulty definition and the answer expected for it. The definition is a std::string because it
// is put together at run time; the other fields point to literals.
struct SchemaCase
{
    // Shown in the trace of a failure and also used to pick the case for the screenshot, so
    // renaming that case means changing the comparison in the test.
    const char* name;
    std::string xml;
    const char* message;
    // The quote starts at the element's tag and runs on through the white space behind it, up to
    // the next tag. "<To>C:\\Pad</To>" followed by a line break and two blanks is expected with
    // that line break and those blanks.
    const char* source;   // the offending element's source, for the codes that quote it
};

// Builds the cases. The messages are matched exactly, odd spellings included. Some cases also pin
// down the order of the checks: with both Main and Restore missing, the message is about Main. The
// position in the list matters to the test, which gives cases at odd positions an old output file.
std::vector<SchemaCase> SchemaCases()
{
    // A valid program, then one without Restore on line 8.
    std::string twoPrograms = WithExtra(std::string());
    std::string second =
        "<Program>\r\n" + std::string(kScrivoMain) + "\r\n" + kScrivoVersion + "\r\n" + kScrivoPath + "\r\n</Program>\r\n";
    // The faulty program goes in behind the valid one, before the closing root tag. The expected
    // Restore message can therefore come only from the second program, which shows that checking
    // goes on after a valid first one.
    twoPrograms.insert(twoPrograms.find("</Backup>"), second);
    return {
        {"not well-formed", ScrivoDefinition("<Main><Name>Pad</Name></Mian>", kScrivoVersion, kScrivoPath, kScrivoRestore),
         "File does not exist", nullptr},
        {"empty file", "", "File does not exist", nullptr},
        {"another root", "<Programs>\r\n<Program/>\r\n</Programs>\r\n", "Could not find \"Backup\" main tag",
         nullptr},
        {"Backup without children", "\r\n<Backup>\r\n</Backup>\r\n", "Could not find \"Backup\" main tag", nullptr},
        {"Backup without Program", "<Backup>\r\n<Comment>x</Comment>\r\n</Backup>", "Could not find \"Program\" tag",
         nullptr},
        {"no Main and no Restore", ScrivoDefinition("", kScrivoVersion, kScrivoPath, ""), "Could not find \"Main\" tag", nullptr},
        {"Main without Name", ScrivoDefinition("<Main><Note>x</Note></Main>", kScrivoVersion, kScrivoPath, kScrivoRestore),
         "Could not find \"Main -> Name\" tag", nullptr},
        {"empty Name", ScrivoDefinition("<Main>\r\n<Name></Name></Main>", kScrivoVersion, kScrivoPath, kScrivoRestore),
         "Could not find \"Main -> Name\" tag", nullptr},
        {"no Version", ScrivoDefinition(kScrivoMain, "", kScrivoPath, kScrivoRestore), "Could not find \"Version\" tag", nullptr},
        {"no Path", ScrivoDefinition(kScrivoMain, kScrivoVersion, "", kScrivoRestore), "Could not find \"Path\" tag", nullptr},
        {"Path without FileName", PathWith("<Type>1</Type><KeyName>k</KeyName>"),
         "Could not find \"Path -> Finename\" tag", nullptr},
        {"Type before FileName", PathWith("<Type>1</Type><FileName>f</FileName><KeyName>k</KeyName>"),
         "Could not find \"Path -> Type\" tag", nullptr},
        {"KeyName before Type", PathWith("<FileName>f</FileName><KeyName>k</KeyName><Type>1</Type>"),
         "Could not find \"Path -> Keyname\" tag", nullptr},
        {"empty Key", WithExtra("<RegistryKeys>\r\n<Key></Key>\r\n</RegistryKeys>"),
         "Could not find \"RegistryKeys -> Key\" tag", nullptr},
        {"values without their Key", WithExtra("<RegistryKeys>\r\n<Key><Value>v</Value></Key>\r\n</RegistryKeys>"),
         "Could not find \"RegistryKeys -> Key\" tag", nullptr},
        {"Key with children but no Value", WithExtra("<RegistryKeys>\r\n<Key><Name>x</Name></Key>\r\n</RegistryKeys>"),
         "Could not find \"RegistryKeys -> Key\" tag", nullptr},
        {"empty inner Key", WithExtra("<RegistryKeys>\r\n<Key><Value>v</Value>\r\n<Key/></Key>\r\n</RegistryKeys>"),
         "Could not find \"RegistryKeys -> Key\" tag", nullptr},
        {"Key IncludeSub",
         WithExtra("<RegistryKeys>\r\n<Key IncludeSub=\"yes\">HKEY_CURRENT_USER\\Pad</Key>\r\n</RegistryKeys>"),
         "Error while Parsing \"IncludeSub\" Attribute inside \"Key\" tag", nullptr},
        {"File To without From", WithExtra("<Files>\r\n<File>\r\n  <To>C:\\Pad</To>\r\n  </File>\r\n</Files>"),
         "To wihtout From, Must write from tag", "<To>C:\\Pad</To>\r\n  "},
        {"IconIndex -1",
         WithExtra("<Links>\r\n<Link><Target>t</Target>\r\n    <IconIndex>-1</IconIndex>\r\n</Link>\r\n</Links>"),
         "Icon index is invalid", "<IconIndex>-1</IconIndex>\r\n"},
        {"no Restore", ScrivoDefinition(kScrivoMain, kScrivoVersion, kScrivoPath, ""), "Could not find \"Restore\" tag", nullptr},
        {"Restore without RestorePath", RestoreWith("<RestoreNote>n</RestoreNote>"),
         "Could not find \"RestorePath\" tag", nullptr},
        {"Path IncludeSub", PathWith(std::string(kPathChildren) + "<IncludeSub>yes</IncludeSub>"),
         "Could not parse \"Path -> IncludeSub\" tag", nullptr},
        {"Filter", WithExtra("<Files>\r\n<File><From>a</From><Filter>1</Filter></File>\r\n</Files>"),
         "Could not parse \"File -> Filter\" tag", nullptr},
        {"Folder To without From",
         WithExtra("<Folders>\r\n<Folder IncludeSub=\"false\">\r\n\t<To>C:\\Data</To>\r\n</Folder>\r\n</Folders>"),
         "To wihtout From, Must write from tag", "<To>C:\\Data</To>\r\n"},
        {"Folder IncludeSub",
         WithExtra("<Folders>\r\n<Folder IncludeSub=\"no\"><From>C:\\Data</From></Folder>\r\n</Folders>"),
         "Could not parse \"Folders -> IncludeSub\" tag", nullptr},
        {"NeverUninstall", WithExtra("<Files>\r\n<File><NeverUninstall>yes</NeverUninstall></File>\r\n</Files>"),
         "Could not parse \"File -> NeverUninstall\" tag", nullptr},
        {"CompareTimeStamp",
         WithExtra("<Files>\r\n<File>\r\n<CompareTimeStamp>0</CompareTimeStamp></File>\r\n</Files>"),
         "Could not parse \"File -> CompareTimeStamp\" tag", nullptr},
        {"RegServer", WithExtra("<Files>\r\n<File><RegServer>on</RegServer></File>\r\n</Files>"),
         "Could not parse \"File -> RegServer\" tag", nullptr},
        {"URL", WithExtra("<Links>\r\n<Link><URL>yes</URL></Link>\r\n</Links>"),
         "Error while Parsing \"Links -> URL\" tag", nullptr},
        {"Enable with a leading blank", PathWith(std::string(kPathChildren) + "<Enable> true</Enable>"),
         "Error while Parsing \"Path -> Enable\" tag", nullptr},
        {"PathMustExist", RestoreWith("<RestorePath>r</RestorePath><PathMustExist>1</PathMustExist>"),
         "Error while Parsing \"Restore -> PathMustExist\" tag", nullptr},
        {"Uninstall", RestoreWith("<RestorePath>r</RestorePath><Uninstall>no</Uninstall>"),
         "Error while Parsing \"Restore -> Uninstall\" tag", nullptr},
        {"second program faulty", twoPrograms, "Could not find \"Restore\" tag", nullptr},
    };
}

}  // namespace

// Runs the cases through one dialog and checks three things for each: the message, the output path
// shown, and that the output file is as it was before, either absent or with its old bytes.
TEST_F(ScrivoProgramTest, SchemaErrorsShowTheirMessageAndWriteNothing)
{
    const std::string kOldBytes = "old compiled file";
    std::vector<SchemaCase> cases = SchemaCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const SchemaCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The index gives each case file names of its own, so the output state of one case can't
        // be mistaken for that of another.
        std::string base = "case" + std::to_string(i);
        ASSERT_TRUE(m_folder.WriteBytes(base + ".xml", c.xml));
        // Every other case finds an output file from before, which must keep its bytes.
        bool bOld = i % 2 == 1;
        if (bOld) {
            ASSERT_TRUE(m_folder.WriteBytes(base + ".zpc", kOldBytes));
        }

        // No line number: only the codes that quote the offending element follow with its source.
        std::string expected = c.message;
        // For IconIndex the whole text is the message, a line "In Line:" and then the quoted
        // element; cases with a null source expect the bare message.
        if (c.source != nullptr)
            expected += std::string("\r\nIn Line:\r\n") + c.source;
        EXPECT_EQ(expected, m_window.Compile(m_folder.PathOf(base + ".xml")));
        // The output name is shown although the compile failed.
        EXPECT_EQ(m_folder.PathOf(base + ".zpc"), m_window.OutputPath());
        if (bOld) {
            EXPECT_EQ(kOldBytes, m_folder.ReadBytes(base + ".zpc"));
        } else {
            // The attribute query fails for a name that doesn't exist, which is the proof that no
            // output was created.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_folder.PathOf(base + ".zpc").c_str()));
        }
        // Compared as strings, since comparing the two pointers would say nothing about the text.
        if (std::string(c.name) == "File To without From")
            SaveScreenshot(m_window.Handle(), "scrivo_schema_error");
    }
    // Nothing but the definitions and the old files: no temporary file either.
    for (const std::string& name : FolderNames(m_folder.Path())) {
        // Takes the last four characters: for "case12.xml" the start is 10 - 4 = 6, giving ".xml".
        // The minimum keeps the subtraction from wrapping round for a name shorter than four
        // characters, which is then taken whole.
        std::string extension = name.substr(name.size() - std::min<size_t>(name.size(), 4));
        EXPECT_TRUE(extension == ".xml" || extension == ".zpc") << name;
    }
}

namespace {

// One naming situation: what is typed, whether the rename box is ticked, what lies in the folder
// beforehand and which file has to come out. Names are relative to the folder made for the case.
struct OutputNameCase
{
    const char* name;
    const char* xml;                     // the definition, in the case's folder
    bool bRename;
    std::vector<const char*> existing;   // files there from before
    const char* output;                  // the compiled file; NULL: refused
};

}  // namespace

// Fixes how the output name is derived and what happens when it is taken. All cases compile the
// same definition, so the only differences are in names and in the rename box.
TEST_F(ScrivoProgramTest, OutputNames)
{
    // With the rename box ticked the first free number wins: prog.zpc and prog(1).zpc exist, so
    // prog(2).zpc is written. A dot in a folder name doesn't count as an extension. In the last
    // case the definition itself occupies prog.zpc, so the output becomes prog(1).zpc.
    const OutputNameCase cases[] = {
        {"extension replaced", "prog.xml", false, {}, "prog.zpc"},
        {"no extension", "prog", false, {}, "prog.zpc"},
        {"dotted folder", "my.defs\\prog", false, {}, "my.defs\\prog.zpc"},
        {"numbered when taken", "prog.xml", true, {"prog.zpc", "prog(1).zpc"}, "prog(2).zpc"},
        {"replaced without the rename box", "prog.xml", false, {"prog.zpc", "prog(1).zpc"}, "prog.zpc"},
        {"definition named .zpc", "prog.zpc", false, {}, nullptr},
        {"definition named .zpc, renamed", "prog.zpc", true, {}, "prog(1).zpc"},
    };
    const std::string kOldBytes = "old compiled file";
    const std::string kDefinition = ReadWholeFile(TestFixturePath("bare.xml"));
    const std::string kCompiled = ReadWholeFile(TestFixturePath("bare.zpc"));
    int nCase = 0;
    for (const OutputNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because files left by an earlier one would count as taken
        // names and shift the numbering.
        std::string folder = "case" + std::to_string(nCase++);
        ASSERT_TRUE(m_folder.MakeFolder(folder));
        ASSERT_TRUE(m_folder.MakeFolder(folder + "\\my.defs"));
        ASSERT_TRUE(m_folder.WriteBytes(folder + "\\" + c.xml, kDefinition));
        for (const char* name : c.existing)
            ASSERT_TRUE(m_folder.WriteBytes(folder + "\\" + name, kOldBytes));

        std::string result = m_window.Compile(m_folder.PathOf(folder + "\\" + c.xml), c.bRename);
        // Writing would destroy the input here. The program must refuse, show the clashing path,
        // and leave the definition with its bytes.
        if (c.output == nullptr) {
            EXPECT_EQ(std::string(kOutputFailed) + "\r\n" +
                          "The compiled file would replace the program definition file itself.",
                      result);
            EXPECT_EQ(m_folder.PathOf(folder + "\\" + c.xml), m_window.OutputPath());
            EXPECT_EQ(kDefinition, m_folder.ReadBytes(folder + "\\" + c.xml));
            continue;
        }
        EXPECT_EQ(kSuccess, result);
        EXPECT_EQ(m_folder.PathOf(folder + "\\" + c.output), m_window.OutputPath());
        EXPECT_EQ(kCompiled, m_folder.ReadBytes(folder + "\\" + c.output));
        for (const char* name : c.existing) {
            // The old file that shares the output's name has just been checked for its new
            // content; the others must be untouched.
            if (std::string(name) != c.output) {
                EXPECT_EQ(kOldBytes, m_folder.ReadBytes(folder + "\\" + name)) << name;
            }
        }
    }
}

// Lets the last step of a compile fail from outside: the definition is valid, but the output file
// can't be opened or replaced. The old bytes must survive and the folder must hold the same two
// names as before.
TEST_F(ScrivoProgramTest, AnOutputFileHeldOpenStaysAsItWasAndNoTemporaryFileIsLeft)
{
    CopyFixture("bare.xml", "prog.xml");
    const std::string kOldBytes = "old compiled file";
    ASSERT_TRUE(m_folder.WriteBytes("prog.zpc", kOldBytes));
    // Share mode 0 shuts out other opens of the file until this handle is closed. It is closed
    // before the checks below, because reading the old bytes back would be refused as well.
    HANDLE hHeld =
        ::CreateFileA(m_folder.PathOf("prog.zpc").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);

    std::string result = m_window.Compile(m_folder.PathOf("prog.xml"));
    ::CloseHandle(hHeld);
    // The system's reason: Windows calls it a sharing violation, Wine a denied access.
    std::string path = m_folder.PathOf("prog.zpc");
    std::string failed = std::string(kOutputFailed) + "\r\n";
    EXPECT_THAT(result, ::testing::AnyOf(failed + "A sharing violation occurred while accessing " + path + ".",
                                         failed + "Access to " + path + " was denied."));
    EXPECT_EQ(kOldBytes, m_folder.ReadBytes("prog.zpc"));
    // The exact list catches a leftover under any name. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{"prog.xml", "prog.zpc"}), FolderNames(m_folder.Path()));
}

// The definition and the old output are written first and then the disk is filled, so the compile
// finds its input but no room for its output.
TEST_F(ScrivoProgramTest, AFullDiskStopsTheWriteWithTheOldFileKeptAndNoTemporaryFileLeft)
{
    // A small file system the test run mounts in the build tree, when the machine allows it.
    std::string reason;
    std::string folder = MountedFullDisk(reason);
    // An empty folder name means that no such disk could be had; the test is then skipped with the
    // reason given and not failed.
    if (folder.empty())
        GTEST_SKIP() << reason;

    std::string xml = folder + "\\prog.xml";
    std::string zpc = folder + "\\prog.zpc";
    std::string filler = folder + "\\filler.bin";
    // This folder isn't a TempFolder, so the files are deleted here. The destructor also runs when
    // an ASSERT leaves the test early, and deleting a file that wasn't written yet does no harm.
    struct Cleanup
    {
        std::vector<std::string> files;
        ~Cleanup()
        {
            for (const std::string& file : files)
                ::DeleteFileA(file.c_str());
        }
    } cleanup{{filler, zpc, xml}};
    const std::string kOldBytes = "old compiled file";
    ASSERT_TRUE(WriteWholeFile(xml, ReadWholeFile(TestFixturePath("bare.xml"))));
    ASSERT_TRUE(WriteWholeFile(zpc, kOldBytes));
    // Every byte left is taken.
    HANDLE hFiller = ::CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFiller);
    std::string chunk(4096, 'x');
    DWORD nWritten = 0;
    // Whole blocks first, for speed, until one fails or is written short.
    while (::WriteFile(hFiller, chunk.data(), (DWORD)chunk.size(), &nWritten, nullptr) && nWritten == chunk.size()) {
    }
    // Single bytes take what is too small for a block: with 5000 bytes left, one block of 4096
    // goes in and then 904 single bytes.
    while (::WriteFile(hFiller, chunk.data(), 1, &nWritten, nullptr) && nWritten == 1) {
    }
    // Fetched before CloseHandle, which could replace the error code.
    DWORD dwError = ::GetLastError();
    ::CloseHandle(hFiller);
    // Makes sure the loops ended for lack of room; another write error would leave space and let
    // the compile succeed.
    ASSERT_EQ((DWORD)ERROR_DISK_FULL, dwError);

    // The message names the output file the user asked for and no temporary one.
    EXPECT_EQ(std::string(kOutputFailed) + "\r\nDisk full while accessing " + zpc + ".", m_window.Compile(xml));
    EXPECT_EQ(kOldBytes, ReadWholeFile(zpc));
    EXPECT_EQ((std::vector<std::string>{"filler.bin", "prog.xml", "prog.zpc"}), FolderNames(folder));
}

// A plain TEST without the fixture, whose SetUp demands the main dialog that must not appear here.
// The program is copied by itself into an empty folder, so its library is missing beside it.
TEST(ScrivoProgram, WithoutItsResourceLibraryTheProgramSaysSoAndEnds)
{
    TempFolder folder;
    std::string program = folder.PathOf("Scrivo.exe");
    ASSERT_TRUE(::CopyFileA(Program().c_str(), program.c_str(), FALSE));
    // The library beside the test program, in the folder the program starts in, is not its own.
    ProgramRun run(program, "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    // Looked up by the text control of a message box alone, without a caption.
    HWND hBox = run.WaitForWindow(kMessageBoxTextId);
    ASSERT_NE(nullptr, hBox) << "no message";
    EXPECT_EQ(kMissingResourceDll, std::string(GetControlText(hBox, kMessageBoxTextId)));
    // A window with a Compile button would be the main dialog; its absence shows that the box came
    // up in its place.
    EXPECT_EQ(nullptr, ::GetDlgItem(hBox, IDC_SCRIVO_COMPILE));
    SaveScreenshot(hBox, "scrivo_missing_resource_library");
    ClickButton(hBox, IDOK);
    // Answering the box has to end the process, without a further window to close.
    EXPECT_TRUE(run.WaitForExit());
}
