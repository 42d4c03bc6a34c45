// The .dbx reader on files written from the format's tables by the fixture script: messages in index
// order with their fields and texts, the folder file and the tree it fills, and damaged files of
// every kind, each refused with its message within a bounded wait, down to every prefix and every
// flipped byte of a small message file.
#include "engine/BackupItem.h"
#include "items/Dbx5Exception.h"
#include "items/DbxFileHeader.h"
#include "items/DbxFolderInfo.h"
#include "items/DbxIndexTree.h"
#include "items/DbxItemInfo.h"
#include "items/OEFolderFile.h"
#include "items/tests/CheckTreeWindow.h"
#include "items/tests/DbxTestSupport.h"
#include "items/tests/MemoryFile.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace DbxTest;

namespace {

// The constructor cannot stop a test, so it keeps the result of Open for the test to assert. The
// file closes when the object goes out of scope.
struct OpenFile
{
    explicit OpenFile(const std::string& path) { bOpen = file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone); }
    CFile file;
    BOOL bOpen;
};

// The folder records of a folder file as COEFolderFile reads them, without a tree or a message box.
void ReadFolderRecords(CFile& file)
{
    // The header comes first because it holds the root and the count that the index tree starts
    // from.
    CDbxFileHeader header;
    header.Read(file);
    CDbxIndexTree tree(file, header.GetFolderRoot(), header.GetFolderCount());
    for (DWORD i = 0; i < tree.GetCount(); ++i) {
        CDbxFolderInfo record(file, tree.GetValue(i));
        for (int nField = 0; nField < CDbxIndexedRecord::fieldCount; ++nField) {
            // Fields of data type 4 are the texts. Reading them here lets damage inside a text
            // show up, which reading the record alone need not reveal.
            if (record.HasField(nField) && record.GetIndexDataType(nField) == 4)
                record.GetText(nField);
        }
    }
}

// Compares the messages of the inbox fixture one by one with the list in its text file. The sizes
// are asserted first, so the loop and the look at message 1 below stay within both vectors.
TEST(DbxReaderTest, MessagesComeInIndexOrderWithTheirFieldsAndTexts)
{
    OpenFile inbox(DbxFixture("Inbox.dbx"));
    ASSERT_TRUE(inbox.bOpen);
    std::vector<Message> expected = ExpectedMessages(DbxFixture("Inbox.txt"));
    ASSERT_EQ(8u, expected.size());
    std::vector<Message> read = ReadMessages(inbox.file);
    ASSERT_EQ(expected.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_TRUE(expected[i] == read[i]) << "message " << i;
    // The deleted records stay in the file but out of the index; the split text comes whole.
    EXPECT_EQ("a\r\nb", read[1].text);
    // The same text without its carriage return: the four characters of "a\r\nb" become three.
    EXPECT_EQ("a\nb", read[1].textWithoutCR);
    for (const Message& message : read)
        EXPECT_EQ(std::string::npos, message.fields.at(2).find("DELETED"));
    // Shows that the deleted text really is in the file. Without this the loop above would also
    // pass on a fixture that never had a deleted record.
    EXPECT_NE(std::string::npos, ReadWholeFile(DbxFixture("Inbox.dbx")).find("DELETED message"));
}

// Reads chosen records of the inbox by their index position, so the positions and values here
// belong to that fixture. It covers numbers, a field that is absent, the names and types of the
// indexes, and the errors for an index out of range.
TEST(DbxReaderTest, FieldsReadAsNumbersAndTheirNames)
{
    OpenFile inbox(DbxFixture("Inbox.dbx"));
    ASSERT_TRUE(inbox.bOpen);
    CDbxFileHeader header;
    header.Read(inbox.file);
    CDbxIndexTree tree(inbox.file, header.GetMessageRoot(), header.GetMessageCount());
    CDbxItemInfo direct(inbox.file, tree.GetValue(2));
    // The lowest byte is 0x61, then come 0x62 and 0x63. The top byte must be 0, which shows that
    // nothing beyond the three bytes gets into the value.
    EXPECT_EQ(0x636261u, direct.GetValue(8));    // three bytes in the table entry
    EXPECT_EQ(3u, direct.GetValue(0));
    CDbxItemInfo noField26(inbox.file, tree.GetValue(4));
    EXPECT_FALSE(noField26.HasField(26));
    EXPECT_EQ(0u, noField26.GetValue(26));
    // Starts at a value other than 0, so the check below proves that GetString itself sets the
    // length for an absent field.
    DWORD nLength = 99;
    EXPECT_EQ(nullptr, noField26.GetString(26, nLength));
    EXPECT_EQ(0u, nLength);
    CDbxItemInfo twoBytes(inbox.file, tree.GetValue(5));
    EXPECT_EQ(0x1234u, twoBytes.GetValue(16));
    // A hex escape takes in all hex digits that follow it. The first one ends here because t is
    // not one; a letter from a to f would be swallowed.
    EXPECT_EQ(CString("Report \xe9t\xe9"), twoBytes.GetText(2));

    EXPECT_STREQ("folder name (newsgroup name)", direct.GetIndexText(2));
    EXPECT_STREQ("watched messages", direct.GetIndexText(28));
    EXPECT_EQ(4, direct.GetIndexDataType(3));
    EXPECT_EQ(8, direct.GetIndexDataType(19));
    EXPECT_EQ(0, direct.GetIndexDataType(31));
    // The base class knows no names or types: index 2, which has a name in the item record, gives
    // null and 0 here.
    CDbxIndexedRecord plain(inbox.file, tree.GetValue(0));
    EXPECT_EQ(nullptr, plain.GetIndexText(2));
    EXPECT_EQ(0, plain.GetIndexDataType(2));

    // Pairs a call with the text it must throw. The calls capture the records and the tree by
    // reference, so they have to run while those are alive.
    struct Thrown
    {
        std::function<void()> call;
        const char* pszText;
    };
    // The field indexes run from 0 to 31, so -1 and 32 lie just outside on either side. The tree
    // holds eight messages, which makes 8 the first position past its end.
    const Thrown thrown[] = {
        {[&] { direct.GetIndexText(32); }, "Wrong index !"},
        {[&] { direct.GetIndexDataType(-1); }, "Wrong index !"},
        {[&] { tree.GetValue(8); }, "Wrong index !"},
        {[&] { direct.GetValue(32); }, "Index to big !"},
        {[&] { direct.GetString(40, nLength); }, "Index to big !"},
    };
    for (const Thrown& t : thrown) {
        try {
            t.call();
            // Reached when the call returns normally. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "nothing thrown, " << t.pszText << " expected";
        } catch (const CDbx5Exception& e) {
            EXPECT_STREQ(t.pszText, e.GetText());
        }
    }
}

// The upper limit from the accepted side: 51 entries are read, while the fixture with 52 is among
// the damaged files and is refused with "Wrong value for entries !".
TEST(DbxReaderTest, ANodeOfFiftyOneEntriesIsRead)
{
    OpenFile many(DbxFixture("entries-51.dbx"));
    ASSERT_TRUE(many.bOpen);
    std::vector<Message> read = ReadMessages(many.file);
    ASSERT_EQ(51u, read.size());
    // The field keeps the null stored with the text. The explicit length of 8 puts it into the
    // expected string, which would otherwise end after the seven characters of "Many 50".
    EXPECT_EQ(std::string("Many 50\0", 8), read[50].fields.at(2));
}

// The tree the fixture script says the folder file makes: "<depth> <name> <file of the key>".
std::vector<std::string> ExpectedFolderTree()
{
    // Produces lines in the same form as FolderLines, so the two vectors can be compared directly.
    std::vector<std::string> lines;
    std::ifstream in(DbxFixture("Folders.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int nDepth;
        std::string name, key;
        // Name and key are written in hex, so a name with spaces stays one field for the stream.
        // "496e626f78" gives "Inbox", and a lone "-" stands for an empty text.
        fields >> nDepth >> name >> key;
        auto fromHex = [](const std::string& hex) {
            std::string text;
            for (size_t n = 0; hex != "-" && n + 1 < hex.size(); n += 2)
                text += (char)std::stoi(hex.substr(n, 2), nullptr, 16);
            return text;
        };
        // The tree has the "Mail Folders" item above the folders, so depth 1 in the fixture is
        // depth 2 in the tree.
        lines.push_back(std::to_string(nDepth + 1) + " " + fromHex(name) + " " + fromHex(key));
    }
    return lines;
}

class DbxFolderFileTest : public ::testing::Test
{
protected:
    // The tree's lines with each folder's check key (from its entry) instead of its state.
    std::vector<std::string> FolderLines()
    {
        std::vector<std::string> lines;
        CItemsTreeWnd& tree = m_window.Tree();
        // Starts at the first child of the root, which leaves the "Mail Folders" item itself out
        // of the lines.
        for (HTREEITEM hItem = tree.GetChildItem(tree.GetRootItem()); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
            int nDepth = 0;
            for (HTREEITEM hUp = hItem; hUp != nullptr; hUp = tree.GetParentItem(hUp))
                ++nDepth;
            auto pTag = reinterpret_cast<CTreeItemTag*>(tree.GetItemData(hItem));
            EXPECT_NE(nullptr, pTag);
            // The function returns a value, so a fatal assertion cannot be used. The failure is
            // recorded above and the item skipped, as the lines below go through the pointer.
            if (pTag == nullptr)
                continue;
            EXPECT_EQ(21, pTag->nCode);
            auto pEntry = static_cast<COEFolderEntry*>(pTag->pEntry);
            EXPECT_EQ(CString(tree.GetItemText(hItem)), pEntry->m_strFolderName);
            EXPECT_TRUE(tree.IsItemChecked(hItem));
            lines.push_back(std::to_string(nDepth) + " " + (LPCSTR)tree.GetItemText(hItem) + " " +
                            (LPCSTR)pEntry->m_strDbxFileName);
        }
        return lines;
    }

    // The order of the members counts. The resource module comes before the window, whose tree
    // takes its state images from it, and the owner comes before the folder file that is given its
    // address. Destruction runs the other way round.
    CTestResourceModule m_pentra{"Pentra.dll"};
    CheckTreeWindow m_window;
    CBackupItem m_owner;
    COEFolderFile m_folders;
};

// Reads a sound folder file into the tree and checks the list of entries, the nesting and the
// saved check state. Just one .dbx file is created in the store, so the paths and sizes of the
// entries show what comes from the folder file and what from the disk.
TEST_F(DbxFolderFileTest, FoldersNestAsTheirParentsSayEachOnce)
{
    PromptScript noQuestions;
    TempFolder store;
    // The length is an arbitrary one to recognise: inbox must report 1234 bytes below, and the
    // orphan, whose file is not in the store, 0.
    ASSERT_TRUE(WriteWholeFile(store.Path() + "\\Inbox.dbx", std::string(1234, 'x')));
    m_folders.SetPaths(DbxFixture("Folders.dbx").c_str(), store.Path().c_str(), &m_owner);
    ASSERT_TRUE(m_folders.ReadFolders(&m_window.Tree(), TVI_ROOT, TRUE));
    EXPECT_EQ(CString(), m_folders.GetDamage());

    // Every folder is listed; the tree holds those a top folder leads to, each once.
    ASSERT_EQ(11, m_folders.GetEntryCount());
    HTREEITEM hRoot = m_window.Tree().GetRootItem();
    EXPECT_EQ(CString("Mail Folders"), m_window.Tree().GetItemText(hRoot));
    // All folders hang under a single top item.
    EXPECT_EQ(nullptr, m_window.Tree().GetNextSiblingItem(hRoot));
    EXPECT_TRUE(m_window.Tree().IsItemChecked(hRoot));
    EXPECT_EQ(ExpectedFolderTree(), FolderLines());

    const COEFolderEntry& inbox = *m_folders.GetEntry(0);
    EXPECT_EQ(CString(store.Path().c_str()) + "\\Inbox.dbx", inbox.m_strFullPath);
    EXPECT_EQ(1234u, inbox.m_nFileSize);
    EXPECT_EQ(8, inbox.m_nMessageCount);
    EXPECT_EQ(-1, inbox.m_nParentIndex);
    // A parent of -1 means that the folder has none. Four bytes of 0xFF must come out as this same
    // value and not as a large index.
    EXPECT_EQ(-1, m_folders.GetEntry(1)->m_nParentIndex);   // written as four bytes of 0xFF
    const COEFolderEntry& orphan = *m_folders.GetEntry(6);
    EXPECT_EQ(CString("Orphan"), orphan.m_strFolderName);
    EXPECT_EQ(0u, orphan.m_nFileSize);
    const COEFolderEntry& noFile = *m_folders.GetEntry(4);
    EXPECT_EQ(CString(), noFile.m_strFullPath);
    // A name that leads out of the store is no file of the folder.
    const COEFolderEntry& outside = *m_folders.GetEntry(10);
    EXPECT_EQ(CString("Outside"), outside.m_strFolderName);
    EXPECT_EQ(CString(), outside.m_strDbxFileName);
    EXPECT_EQ(CString(), outside.m_strFullPath);

    // A folder's check key is its full .dbx path.
    std::string selection = store.Path() + "\\folders.xsel";
    // Neither of the two files looked for below was created in the store, so the key comes from
    // the path of the entry and does not need the file.
    ASSERT_TRUE(m_window.Tree().SaveCheckStateToFile(selection.c_str()));
    std::string saved = ReadWholeFile(selection);
    EXPECT_NE(std::string::npos, saved.find(store.Path() + "\\Archive 2004.dbx"));
    EXPECT_NE(std::string::npos, saved.find(store.Path() + "\\Drafts.dbx"));
}

// Tries an empty path, a missing file and a message file that has no folders. The same object is
// used for all three, so a run must also leave no entries behind for the next.
TEST_F(DbxFolderFileTest, NoFileOrNoFoldersIsFalseWithoutAMessage)
{
    PromptScript noQuestions;
    for (std::string path : {std::string(), DbxFixture("missing.dbx"), DbxFixture("Inbox.dbx")}) {
        m_folders.SetPaths(path.c_str(), "C:\\store", &m_owner);
        EXPECT_FALSE(m_folders.ReadFolders(&m_window.Tree(), TVI_ROOT, TRUE)) << path;
        EXPECT_EQ(0, m_folders.GetEntryCount());
    }
    // The "Mail Folders" item must not appear either when there is nothing to put under it.
    EXPECT_EQ(nullptr, m_window.Tree().GetRootItem());
}

// Damage in the middle of the list is not a complete failure: the message is shown and kept for
// GetDamage, yet the call returns TRUE and the two folders read before it stay in the tree.
TEST_F(DbxFolderFileTest, AWrongMarkerOnTheThirdFolderShowsItsMessageAndKeepsTwoFolders)
{
    PromptScript script;
    script.ExpectMessageBox(IDOK, "Wrong object marker !");
    m_folders.SetPaths(DbxFixture("Folders-third-marker.dbx").c_str(), "C:\\store", &m_owner);
    EXPECT_TRUE(m_folders.ReadFolders(&m_window.Tree(), TVI_ROOT, TRUE));
    EXPECT_EQ(CString("Wrong object marker !"), m_folders.GetDamage());
    EXPECT_EQ(2, m_folders.GetEntryCount());
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The last number is the check state, 4 for the root and 2 for both folders.
    EXPECT_EQ((std::vector<std::string>{"1 Mail Folders 4", "2 Inbox 2", "2 Sent Items 2"}), m_window.Lines());
}

// One damaged fixture, the reader to run on it, and the exact text it must throw. bFolderFile
// chooses the folder records, otherwise the messages are read.
struct DamageCase
{
    const char* pszFile;
    bool bFolderFile;
    const char* pszText;
};

// The test framework finds this overload by the type of its argument and prints the file name for
// a failed case. Without it the output would show the raw bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* os)
{
    *os << damage.pszFile;
}

class DbxDamageTest : public ::testing::TestWithParam<DamageCase>
{
};

// BoundedRead gives back the text of the exception, and an empty text when the read gets through.
// A damaged file that is accepted therefore fails the comparison too.
TEST_P(DbxDamageTest, ThrowsItsMessage)
{
    const DamageCase& damage = GetParam();
    OpenFile damaged(DbxFixture(damage.pszFile));
    ASSERT_TRUE(damaged.bOpen);
    EXPECT_EQ(damage.pszText, BoundedRead([&] {
                  if (damage.bFolderFile)
                      ReadFolderRecords(damaged.file);
                  else
                      ReadMessages(damaged.file);
              }));
}

// The cases cover files that end too early, counts and offsets that point too far, fields out of
// order, and nodes or texts that lead back to themselves. The last kind would never end without a
// check in the reader. The folder file with the wrong third marker is also used above, where the
// same text arrives in a message box.
INSTANTIATE_TEST_SUITE_P(
    EveryDamage, DbxDamageTest,
    ::testing::Values(DamageCase{"cut-header.dbx", false, "Error reading object from input stream !"},
                      DamageCase{"cut-node.dbx", false, "Error reading node from input stream !"},
                      DamageCase{"cut-record.dbx", false, "Error reading from input stream !"},
                      DamageCase{"cut-text.dbx", false, "Error reading from input stream !"},
                      DamageCase{"Folders-third-marker.dbx", true, "Wrong object marker !"},
                      DamageCase{"entries-52.dbx", false, "Wrong value for entries !"},
                      DamageCase{"child-is-itself.dbx", false, "Node read twice !"},
                      DamageCase{"child-is-ancestor.dbx", false, "Node read twice !"},
                      DamageCase{"looping-text.dbx", false, "Text blocks in a loop !"},
                      DamageCase{"text-past-file.dbx", false, "Error reading from input stream !"},
                      DamageCase{"body-past-file.dbx", false, "Error reading from input stream !"},
                      DamageCase{"field-offset-past-record.dbx", false, "Field offset past the end of the record !"},
                      DamageCase{"count-past-file.dbx", false, "Value count past the end of the file !"},
                      DamageCase{"descending-fields.dbx", false, "Fields in wrong order !"},
                      DamageCase{"Folders-text-without-nul.dbx", true, "Text without end !"}));

// Every cut and every flipped byte of a small message file: the reader either throws its exception
// or reads messages that hold together, and never runs away.
TEST(DbxEveryDamageTest, EveryPrefixAndEveryFlippedByteThrowsOrReadsConsistently)
{
    const std::string good = ReadWholeFile(DbxFixture("Small.dbx"));
    // A file no longer than its header would make the prefixes below test nothing but the header.
    ASSERT_GT(good.size(), (size_t)CDbxFileHeader::headerSize);
    {
        // The undamaged bytes must read correctly from memory first, otherwise the results for the
        // damaged copies would say nothing.
        MemoryFile file(good);
        ASSERT_TRUE(ExpectedMessages(DbxFixture("Small.txt")) == ReadMessages(file));
    }
    size_t nThrown = 0, nRead = 0, nPrefixesRead = 0;
    // Runs the reader on one variant and counts how it ended. The header is read separately to
    // learn how many messages it promises, and the reader must deliver exactly that number.
    auto tryOne = [&](const std::string& bytes) {
        MemoryFile file(bytes);
        try {
            CDbxFileHeader header;
            header.Read(file);
            std::vector<Message> messages = ReadMessages(file);
            EXPECT_EQ(header.GetMessageCount(), messages.size());
            for (const Message& message : messages) {
                // A text comes out of blocks in the file, so one longer than the whole file would
                // mean that some block was used more than once.
                EXPECT_LE(message.text.size(), bytes.size());
                EXPECT_EQ(std::string::npos, message.textWithoutCR.find('\r'));
            }
            ++nRead;
        } catch (const CDbx5Exception&) {
            ++nThrown;
        }
    };
    EXPECT_EQ("", BoundedRead([&] {
                  for (size_t n = 0; n < good.size(); ++n)
                      tryOne(good.substr(0, n));
                  // Taken between the two loops, while nRead still counts nothing but prefixes.
                  nPrefixesRead = nRead;
                  for (size_t n = 0; n < good.size(); ++n) {
                      std::string flipped = good;
                      // Inverts all eight bits, so the byte is certain to change: 0x00 becomes
                      // 0xFF and 0x04 becomes 0xFB.
                      flipped[n] = (char)(flipped[n] ^ 0xFF);
                      tryOne(flipped);
                  }
              }));
    // The prefixes have the lengths 0 to size - 1, and as many flips follow. A file of 1000 bytes
    // gives 2000 tries, and a smaller sum means that the run broke off.
    EXPECT_EQ(2 * good.size(), nThrown + nRead);
    // The last text block ends the file: no cut of it reads whole.
    EXPECT_EQ(0u, nPrefixesRead);
    // Some flips must still read through, otherwise the checks on count and text in tryOne would
    // never have been reached.
    EXPECT_GT(nRead, 0u);
}

}  // namespace
