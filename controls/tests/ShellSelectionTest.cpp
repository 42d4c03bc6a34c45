// Selection files of the shell folder tree: what a tree's ticks become in a file, field by field;
// the same ticks back in another tree and the same bytes saved again; older records found by
// their path; damaged files refused with the tree untouched.
#include "controls/ShellSelectionItem.h"
#include "controls/ShellSelectionList.h"

#include "controls/tests/ShellTreeHost.h"
#include "foundation/tests/RunLogCapture.h"
#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ReaderChecks.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bytes of a stream laid out by hand, little-endian.
class Bytes
{
public:
    Bytes& U16(unsigned n) { return Raw(std::string{(char)(n & 0xFF), (char)(n >> 8 & 0xFF)}); }
    Bytes& U32(unsigned long n) { return U16(n & 0xFFFF).U16(n >> 16 & 0xFFFF); }
    Bytes& Str(const std::string& s) { return Raw(std::string(1, (char)s.size()) + s); }
    Bytes& Raw(const std::string& s)
    {
        m_text += s;
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Reads a saved file field by field as the format lays it out.
class FieldReader
{
public:
    explicit FieldReader(const std::string& bytes) : m_bytes(bytes) {}
    unsigned U16()
    {
        unsigned n = Byte() | Byte() << 8;
        return n;
    }
    unsigned long U32() { return U16() | (unsigned long)U16() << 16; }
    std::string Str()
    {
        size_t n = Byte();
        return Take(n);
    }
    std::string Take(size_t n)
    {
        EXPECT_LE(m_pos + n, m_bytes.size());
        std::string s = m_bytes.substr(m_pos, n);
        m_pos += n;
        return s;
    }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    unsigned Byte()
    {
        EXPECT_LT(m_pos, m_bytes.size());
        return m_pos < m_bytes.size() ? (unsigned char)m_bytes[m_pos++] : 0;
    }
    const std::string& m_bytes;
    size_t m_pos = 0;
};

// The byte count of an id list's items, read from the bytes of a stored list (L bytes).
size_t ItemBytes(const std::string& list)
{
    size_t n = 0;
    while (n + 2 <= list.size()) {
        size_t cb = (unsigned char)list[n] | (unsigned char)list[n + 1] << 8;
        if (cb == 0)
            break;
        n += cb;
    }
    return n;
}

// The shell's id lists carry the times of their folders, the time of last access too, which a
// read may move on between two saves. Written and made 31 May 2024 12:00:00 UTC, last accessed
// 30 December 2099: an access time after the others and not yet a day old is left alone.
bool SetFixedTimes(const std::string& path)
{
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    auto fileTime = [](ULONGLONG nUnixTime) {
        ULONGLONG nTicks = nUnixTime * 10000000ULL + 116444736000000000ULL;
        return FILETIME{(DWORD)nTicks, (DWORD)(nTicks >> 32)};
    };
    FILETIME written = fileTime(1717156800ULL);
    FILETIME accessed = fileTime(4102272000ULL);
    BOOL bSet = ::SetFileTime(h, &written, &accessed, &written);
    ::CloseHandle(h);
    return bSet != FALSE;
}

class ShellSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* pszFolder : {"Alpha", "Alpha\\Deep", "Beta", "Beta\\Inner", "Gamma"})
            ASSERT_TRUE(m_folder.MakeFolder(pszFolder));
        for (const char* pszFile : {"Alpha\\a1.txt", "Alpha\\A2.txt", "Alpha\\Deep\\d.txt", "Beta\\b.txt",
                                    "Beta\\Inner\\i.txt", "Gamma\\g.txt"})
            ASSERT_TRUE(m_folder.WriteBytes(pszFile, "x"));
        for (const char* pszEntry : {"", "Alpha", "Alpha\\Deep", "Beta", "Beta\\Inner", "Gamma", "Alpha\\a1.txt",
                                     "Alpha\\A2.txt", "Alpha\\Deep\\d.txt", "Beta\\b.txt", "Beta\\Inner\\i.txt", "Gamma\\g.txt"})
            ASSERT_TRUE(SetFixedTimes(*pszEntry != '\0' ? m_folder.PathOf(pszEntry) : m_folder.Path()));
        ASSERT_TRUE(m_host.Create());
        ASSERT_TRUE(m_host.FillFrom(m_folder.Path()));
    }

    // Alpha listed with one of its files ticked, Beta ticked whole without being listed.
    void TickSome()
    {
        CShellFolderTree& tree = m_host.m_tree;
        HTREEITEM hAlpha = m_host.Child(nullptr, "Alpha");
        ASSERT_NE(nullptr, hAlpha);
        tree.Expand(hAlpha, TVE_EXPAND);
        CShellFolderRecord* pAlpha = tree.GetRecord(hAlpha);
        ASSERT_NE(nullptr, pAlpha);
        ASSERT_EQ(2, pAlpha->GetFileCount());
        for (int i = 0; i < pAlpha->GetFileCount(); ++i) {
            if (pAlpha->GetFileEntry(i)->m_strName == "a1.txt")
                pAlpha->GetFileEntry(i)->SetState(2);
        }
        tree.CheckItem(hAlpha, CItemsTreeWnd::RECOMPUTE);
        tree.CheckItem(m_host.Child(nullptr, "Beta"), CItemsTreeWnd::CHECK);
        ASSERT_EQ(3, tree.GetItemCheckState(hAlpha));
    }

    std::string SavedFile(const char* pszName)
    {
        EXPECT_TRUE(CShellSelectionList(&m_host.m_tree).Save(m_files.PathOf(pszName).c_str()));
        return m_files.ReadBytes(pszName);
    }

    // The selection files are kept apart from the folders the tree shows: the shell's id lists
    // carry their folders' times, which a file written among them would change. For the same
    // reason the folders shown lie right below the drive, whose id carries no time, and not in the
    // temporary folder, whose time every other program's temporary file changes.
    TempFolder m_files;
    TempFolder m_folder{"C:\\"};
    ShellTreeHost m_host;
};

TEST_F(ShellSelectionTest, EachFieldOfTheFileIsAsTheFormatSays)
{
    TickSome();
    std::string bytes = SavedFile("sel.zbs");
    FieldReader in(bytes);
    ASSERT_EQ(2u, in.U16()) << "Alpha and Beta";
    EXPECT_EQ(0xFFFFu, in.U16());
    EXPECT_EQ(0u, in.U16());
    EXPECT_EQ(19u, in.U16());
    EXPECT_EQ("CShellSelectionItem", in.Take(19));
    struct Expected
    {
        const char* pszFolder;
        unsigned long nState, nNotListed, nWhole;
        std::vector<std::string> names;
    };
    const Expected expected[] = {
        {"Alpha", 3, 0, 0, {m_folder.PathOf("Alpha\\a1.txt")}},
        {"Beta", 2, 1, 1, {}},
    };
    for (const Expected& e : expected) {
        if (&e != expected) {
            EXPECT_EQ(0x8001u, in.U16()) << "the class tag of a later object";
        }
        EXPECT_EQ("V1", in.Str());
        EXPECT_EQ(e.nState, in.U32()) << e.pszFolder;
        EXPECT_EQ(e.nNotListed, in.U32()) << e.pszFolder;
        EXPECT_EQ(e.nWhole, in.U32()) << e.pszFolder;
        ASSERT_EQ(e.names.size(), in.U16()) << e.pszFolder;
        for (const std::string& name : e.names)
            EXPECT_EQ(name, in.Str());
        EXPECT_EQ(m_folder.PathOf(e.pszFolder), in.Str());
        // The folder's list, the count of the files' lists, the files' lists.
        for (unsigned long nLists = 1, i = 0; i < nLists; ++i) {
            unsigned long nLength = in.U32();
            std::string list = in.Take(nLength);
            EXPECT_EQ(ItemBytes(list) + 3, nLength) << e.pszFolder;
            EXPECT_EQ(std::string(3, '\0'), list.substr(list.size() - 3)) << e.pszFolder;
            if (i == 0) {
                nLists += in.U32();
                EXPECT_EQ(e.names.size() + 1, nLists) << e.pszFolder;
            }
        }
    }
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(ShellSelectionTest, ASecondTreeTakesEveryStateAndSavesTheSameBytes)
{
    TickSome();
    std::string first = SavedFile("first.zbs");
    std::string described = m_host.Describe();

    ShellTreeHost second;
    ASSERT_TRUE(second.Create(460, 20));
    ASSERT_TRUE(second.FillFrom(m_folder.Path()));
    ASSERT_TRUE(CShellSelectionList(&second.m_tree).Load(m_files.PathOf("first.zbs").c_str()));
    EXPECT_EQ(described, second.Describe());
    EXPECT_TRUE(CShellSelectionList(&second.m_tree).Save(m_files.PathOf("second.zbs").c_str()));
    EXPECT_EQ(first, m_files.ReadBytes("second.zbs"));
}

TEST_F(ShellSelectionTest, AnEmptySelectionHoldsTheCountAloneAndChangesNothing)
{
    EXPECT_EQ(std::string(2, '\0'), SavedFile("empty.zbs"));
    TickSome();
    std::string before = m_host.Describe();
    ASSERT_TRUE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("empty.zbs").c_str()));
    EXPECT_EQ(before, m_host.Describe());
}

TEST_F(ShellSelectionTest, AFolderListedBeforeIsNotListedAgainWhenASelectionComes)
{
    // Gamma holds files only: listed once, it has no children, and a second listing would give
    // each of its files a second entry.
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hGamma = m_host.Child(nullptr, "Gamma");
    ASSERT_NE(nullptr, hGamma);
    tree.Expand(hGamma, TVE_EXPAND);
    ASSERT_EQ(1, tree.GetRecord(hGamma)->GetFileCount());
    tree.GetRecord(hGamma)->GetFileEntry(0)->SetState(2);
    tree.CheckItem(hGamma, CItemsTreeWnd::RECOMPUTE);
    std::string described = m_host.Describe();
    SavedFile("gamma.zbs");
    ASSERT_TRUE(CShellSelectionList(&tree).Load(m_files.PathOf("gamma.zbs").c_str()));
    EXPECT_TRUE(tree.RefreshItem(hGamma));
    EXPECT_EQ(1, tree.GetRecord(hGamma)->GetFileCount());
    EXPECT_EQ(described, m_host.Describe());
}

TEST_F(ShellSelectionTest, OlderRecordsAndRecordsWithoutAnIdListAreFoundByTheirPath)
{
    // Gamma as an older record (no "V1", no lists), Alpha with an empty id list and its file's name
    // in other case.
    Bytes file;
    file.U16(2).U16(0xFFFF).U16(0).U16(19).Raw("CShellSelectionItem");
    file.Str(m_folder.PathOf("Gamma")).U32(2).U32(0).U32(1).U16(0);
    file.U16(0x8001).Str("V1").U32(3).U32(0).U32(0).U16(1).Str(m_folder.PathOf("ALPHA\\A1.TXT"));
    file.Str(m_folder.PathOf("Alpha")).U32(0).U32(0);
    ASSERT_TRUE(m_files.WriteBytes("old.zbs", file.Text()));
    ASSERT_TRUE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("old.zbs").c_str()));
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hGamma = m_host.Child(nullptr, "Gamma");
    HTREEITEM hAlpha = m_host.Child(nullptr, "Alpha");
    EXPECT_EQ(2, tree.GetItemCheckState(hGamma));
    EXPECT_EQ(3, tree.GetItemCheckState(hAlpha));
    std::string described = m_host.Describe();
    EXPECT_NE(std::string::npos, described.find("a1.txt:2")) << described;
    EXPECT_NE(std::string::npos, described.find("A2.txt:1")) << described;
    EXPECT_NE(std::string::npos, described.find("g.txt:2")) << described;
}

TEST_F(ShellSelectionTest, AFolderNeverListedKeepsItsNamedFilesAndItsSubFolders)
{
    // Beta partly ticked while its sub-folders were never listed: b.txt named, c.txt not.
    ASSERT_TRUE(m_folder.WriteBytes("Beta\\c.txt", "x"));
    Bytes file;
    file.U16(1).U16(0xFFFF).U16(0).U16(19).Raw("CShellSelectionItem");
    file.Str("V1").U32(3).U32(1).U32(0).U16(1).Str(m_folder.PathOf("Beta\\B.TXT"));
    file.Str(m_folder.PathOf("Beta")).U32(0).U32(0);
    ASSERT_TRUE(m_files.WriteBytes("beta.zbs", file.Text()));
    ASSERT_TRUE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("beta.zbs").c_str()));
    std::string described = m_host.Describe();
    EXPECT_NE(std::string::npos, described.find("b.txt:2")) << described;
    EXPECT_NE(std::string::npos, described.find("c.txt:1")) << described;
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hBeta = m_host.Child(nullptr, "Beta");
    ASSERT_NE(nullptr, hBeta);
    HTREEITEM hInner = m_host.Child(hBeta, "Inner");
    ASSERT_NE(nullptr, hInner);
    EXPECT_EQ(CItemsTreeWnd::STATE_CHECKED, tree.GetItemCheckState(hInner)) << described;
}

TEST_F(ShellSelectionTest, AMissingFileIsALogLineOnly)
{
    RunLogCapture log;
    UnattendedPrompts prompts;
    EXPECT_FALSE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("missing.zbs").c_str()));
    EXPECT_TRUE(log.Contains("Fail to create or open current playlist file"));
    EXPECT_TRUE(prompts.Logged().empty());
}

TEST_F(ShellSelectionTest, AFailedSaveKeepsTheFileBefore)
{
    TickSome();
    ASSERT_TRUE(m_files.WriteBytes("kept.zbs", "before"));
    // A folder where the new file would be made: nothing can be written beside the target.
    ASSERT_TRUE(m_files.MakeFolder("kept.zbs.new"));
    EXPECT_FALSE(CShellSelectionList(&m_host.m_tree).Save(m_files.PathOf("kept.zbs").c_str()));
    EXPECT_EQ("before", m_files.ReadBytes("kept.zbs"));
}

// A sound file of one record laid out by hand, with one part replaced.
struct Damage
{
    const char* pszName;
    std::string (*make)(const std::string& folder);
};

std::string Record(const std::string& folder, unsigned long nState, const std::string& names, const std::string& list)
{
    Bytes file;
    file.U16(1).U16(0xFFFF).U16(0).U16(19).Raw("CShellSelectionItem");
    file.Str("V1").U32(nState).U32(0).U32(0).Raw(names).Str(folder + "\\Alpha").Raw(list).U32(0);
    return file.Text();
}

const std::string kOneName = Bytes().U16(1).Str("C:\\x.txt").Text();
const std::string kEmptyList = Bytes().U32(0).Text();

const Damage kDamages[] = {
    {"WrongClassName",
     [](const std::string& folder) {
         std::string bytes = Record(folder, 2, kOneName, kEmptyList);
         bytes.replace(bytes.find("CShellSelectionItem"), 19, "CShellSelectionIteX");
         return bytes;
     }},
    {"ObjectCountPastTheEnd",
     [](const std::string& folder) { return Bytes().U16(0x7FFF).Text() + Record(folder, 2, kOneName, kEmptyList).substr(2); }},
    {"NameCountPastTheEnd",
     [](const std::string& folder) { return Record(folder, 2, Bytes().U16(0xFFFF).U32(0x10000000).Text(), kEmptyList); }},
    {"ListCountPastTheEnd",
     [](const std::string& folder) {
         std::string bytes = Record(folder, 2, kOneName, kEmptyList);
         return bytes.substr(0, bytes.size() - 4) + Bytes().U32(0x7FFFFFFF).Text();
     }},
    {"LengthOne", [](const std::string& folder) { return Record(folder, 2, kOneName, Bytes().U32(1).Raw("\0").Text()); }},
    {"LengthTwo", [](const std::string& folder) { return Record(folder, 2, kOneName, Bytes().U32(2).Raw(std::string(2, '\0')).Text()); }},
    {"LengthTwoToThe31", [](const std::string& folder) { return Record(folder, 2, kOneName, Bytes().U32(0x80000000ul).Text()); }},
    {"ItemsPastTheLength",
     [](const std::string& folder) {
         // One item of 8 bytes declared in a list of 7.
         return Record(folder, 2, kOneName, Bytes().U32(7).U16(8).Raw(std::string(5, 'i')).Text());
     }},
    {"StateNine", [](const std::string& folder) { return Record(folder, 9, kOneName, kEmptyList); }},
};

class DamagedSelectionTest : public ShellSelectionTest, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedSelectionTest, IsRefusedThroughThePromptLayerAndChangesNoState)
{
    TickSome();
    std::string before = m_host.Describe();
    ASSERT_TRUE(m_files.WriteBytes("bad.zbs", GetParam().make(m_folder.Path())));
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK);
        EXPECT_FALSE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("bad.zbs").c_str()));
    }
    EXPECT_EQ(before, m_host.Describe());

    // Unattended, the message is a log line and no window.
    RunLogCapture log;
    UnattendedPrompts prompts;
    EXPECT_FALSE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("bad.zbs").c_str()));
    EXPECT_EQ(1u, prompts.Logged().size());
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_EQ(before, m_host.Describe());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSelectionTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.pszName); });

TEST_F(ShellSelectionTest, EveryPrefixOfASoundFileIsRefusedAndChangesNoState)
{
    TickSome();
    std::string sound = SavedFile("sound.zbs");
    std::string before = m_host.Describe();
    UnattendedPrompts prompts;
    for (size_t n = 1; n < sound.size(); ++n) {
        ASSERT_TRUE(m_files.WriteBytes("cut.zbs", sound.substr(0, n)));
        EXPECT_FALSE(CShellSelectionList(&m_host.m_tree).Load(m_files.PathOf("cut.zbs").c_str())) << n;
    }
    EXPECT_EQ(sound.size() - 1, prompts.Logged().size());
    EXPECT_EQ(before, m_host.Describe());
}

// Files the list saved, then damaged as a crafted or broken file would be.
class StoredSelectionTest : public ShellSelectionTest
{
protected:
    // Alpha listed with one file ticked, Beta whole without being listed, Gamma ticked.
    StoredStream Saved()
    {
        TickSome();
        m_host.m_tree.CheckItem(m_host.Child(nullptr, "Gamma"), CItemsTreeWnd::CHECK);
        return StoreAndRecord([&]() { SavedFile("saved.zbs"); }, [&]() { return m_files.ReadBytes("saved.zbs"); });
    }

    // Through the list as the shell tree's Open reads a .zbs file, or through the tree's window
    // as My Files reads the job's Shell.xsel.
    StreamReader Reader(const char* pszName, bool bThroughWindow)
    {
        std::string path = m_files.PathOf(pszName);
        StreamReader reader;
        reader.load = [this, path, bThroughWindow](const std::string& bytes) {
            if (!WriteWholeFile(path, bytes))
                return false;
            return bThroughWindow ? CShellSelectionList::LoadTreeWindow(m_host.m_tree.GetSafeHwnd(), path.c_str()) != FALSE
                                  : CShellSelectionList(&m_host.m_tree).Load(path.c_str()) != FALSE;
        };
        reader.state = [this]() { return m_host.Describe(); };
        return reader;
    }
};

TEST_F(StoredSelectionTest, RecordsNamedTwiceOrCutAreRefusedWithTheTreeAsItWas)
{
    StoredStream saved = Saved();
    ASSERT_EQ(3u, saved.Records().size());
    // Questions are counted, not kept: the allocation tracker sees only what the reader keeps.
    UnattendedPrompts prompts(UnattendedPrompts::countOnly);
    for (bool bThroughWindow : {false, true}) {
        SCOPED_TRACE(bThroughWindow ? "Shell.xsel" : ".zbs");
        size_t nToldBefore = prompts.Count();
        ExpectDamagedCopiesRefused(saved, Reader(bThroughWindow ? "Shell.xsel" : "in.zbs", bThroughWindow));
        // Each refusal is told.
        EXPECT_EQ(DamagedCopies(saved).size(), prompts.Count() - nToldBefore);
    }
}

TEST_F(StoredSelectionTest, MutatedFilesAreRefusedOrLoadedWithoutAFault)
{
    StoredStream saved = Saved();
    UnattendedPrompts prompts(UnattendedPrompts::countOnly);
    // A list without a tree reads and owns its records alone: the run stays short.
    StreamReader reader;
    reader.load = [this](const std::string& bytes) {
        return m_files.WriteBytes("mutated.zbs", bytes) &&
               CShellSelectionList(nullptr).Load(m_files.PathOf("mutated.zbs").c_str());
    };
    ExpectMutationsRefusedOrLoaded(saved, reader, 7101, 2000);
}

// The second process of the test below: this program again, run with only this test, which then
// finds the folder, the file to load and the files to write in its environment (elsewhere it has
// nothing to do).
TEST(SelectionPeer, LoadsTheFileAndSavesItAgain)
{
    char szRoot[MAX_PATH] = "";
    char szIn[MAX_PATH] = "";
    char szOut[MAX_PATH] = "";
    char szStates[MAX_PATH] = "";
    if (!::GetEnvironmentVariableA("ZELVO_PEER_ROOT", szRoot, MAX_PATH) ||
        !::GetEnvironmentVariableA("ZELVO_PEER_IN", szIn, MAX_PATH) ||
        !::GetEnvironmentVariableA("ZELVO_PEER_OUT", szOut, MAX_PATH) ||
        !::GetEnvironmentVariableA("ZELVO_PEER_STATES", szStates, MAX_PATH))
        GTEST_SKIP() << "run by ASecondProcessTakesEveryStateAndSavesTheSameBytes";
    ShellTreeHost host;
    ASSERT_TRUE(host.Create(460, 20));
    ASSERT_TRUE(host.FillFrom(szRoot));
    ASSERT_TRUE(CShellSelectionList(&host.m_tree).Load(szIn));
    ASSERT_TRUE(WriteWholeFile(szStates, host.Describe()));
    ASSERT_TRUE(CShellSelectionList(&host.m_tree).Save(szOut));
}

TEST_F(ShellSelectionTest, ASecondProcessTakesEveryStateAndSavesTheSameBytes)
{
    TickSome();
    std::string first = SavedFile("first.zbs");
    char szProgram[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH));
    std::string program = szProgram;
    struct Variable
    {
        const char* pszName;
        std::string value;
    };
    const Variable variables[] = {
        {"ZELVO_PEER_ROOT", m_folder.Path()},
        {"ZELVO_PEER_IN", m_files.PathOf("first.zbs")},
        {"ZELVO_PEER_OUT", m_files.PathOf("peer.zbs")},
        {"ZELVO_PEER_STATES", m_files.PathOf("peer-states.txt")},
    };
    for (const Variable& v : variables)
        ::SetEnvironmentVariableA(v.pszName, v.value.c_str());
    bool bEnded = false;
    {
        ProgramRun peer(program, "--gtest_filter=SelectionPeer.*", program.substr(0, program.rfind('\\')));
        for (const Variable& v : variables)
            ::SetEnvironmentVariableA(v.pszName, nullptr);
        ASSERT_TRUE(peer.Started());
        bEnded = peer.WaitForExit();
    }
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(m_host.Describe(), m_files.ReadBytes("peer-states.txt"));
    EXPECT_EQ(first, m_files.ReadBytes("peer.zbs"));
}

}  // namespace
