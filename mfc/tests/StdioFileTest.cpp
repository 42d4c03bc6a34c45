/*
 * Checks CStdioFile's text and binary modes against the raw bytes on disk, which TempFolder writes
 * and reads without going through the class. The helpers read one file in three ways, by lines, by
 * small pieces and in one block, and the table tests expect the three to agree. The later tests
 * cover what buffering could disturb: positions, switches between reading and writing, failed
 * seeks, flushing, sharing and the destructor. Text mode stores "\n" as "\r\n", and positions and
 * lengths count the bytes on disk.
 */
#include "mfc/StdioFile.h"

#include "mfc/tests/TempFolder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

typedef std::vector<std::string> Lines;

Lines ReadLines(LPCSTR path, UINT typeFlag)
{
    Lines lines;
    CStdioFile file(path, CFile::modeRead | typeFlag);
    CString line;
    while (file.ReadString(line))
        lines.push_back(std::string(line, line.GetLength()));
    // The end of the file has to be stable: a further read fails again and leaves the line empty
    // instead of holding the last one read.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    return lines;
}

// The whole file through the fgets-like ReadString, in small pieces.
std::string ReadByPieces(LPCSTR path, UINT typeFlag, UINT nMax)
{
    // nMax counts the terminating null, so a piece holds at most nMax - 1 characters: 6 for the 7
    // used below. Appending as a C string drops whatever follows a null, so this suits only text
    // without null bytes.
    std::string text;
    CStdioFile file(path, CFile::modeRead | typeFlag);
    std::vector<char> buf(nMax);
    while (LPSTR piece = file.ReadString(buf.data(), nMax)) {
        EXPECT_EQ(buf.data(), piece);
        text += piece;
    }
    return text;
}

std::string ReadWhole(LPCSTR path, UINT typeFlag)
{
    CStdioFile file(path, CFile::modeRead | typeFlag);
    // A single Read has to fetch everything, so the buffer must exceed the largest test file,
    // which is 1 + 30000 * 4 = 120001 bytes. The resize cuts the text to the count Read returns,
    // which in text mode is smaller than the file wherever "\r\n" became "\n".
    std::string text(1 << 20, '\0');
    text.resize(file.Read(&text[0], (UINT)text.size()));
    return text;
}

void WriteText(LPCSTR path, UINT typeFlag, const std::string& text)
{
    // modeCreate empties an existing file, so a shorter case leaves no tail of the one before it.
    CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | typeFlag);
    file.WriteString(text.c_str());
    file.Close();
}

std::string Repeat(const std::string& s, int n)
{
    std::string result;
    for (int i = 0; i < n; ++i)
        result += s;
    return result;
}

const std::string kLongLine(10000, 'L');

// The cause of the file exception the seek throws; -1 when it throws none.
int SeekFailure(CFile& file, LONGLONG lOff, UINT nFrom)
{
    try {
        file.Seek(lOff, nFrom);
    } catch (CFileException* e) {
        // The cause is copied out first because Delete frees the exception, which MFC throws by
        // pointer and leaves to the catcher.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

TEST(CStdioFile, WritesAndReadsTextInBothModes)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string textOnDisk;   // written in text mode
        Lines lines;
    };
    const Case cases[] = {
        {"empty", "", "", {}},
        {"one line without newline", "abc", "abc", {"abc"}},
        {"newline endings", "one\ntwo\n", "one\r\ntwo\r\n", {"one", "two"}},
        {"empty lines", "\n\nx", "\r\n\r\nx", {"", "", "x"}},
        // Text mode writes "\r\n" as "\r\r\n" and reads that back as "\r\n".
        {"CR LF endings", "one\r\ntwo\r\n", "one\r\r\ntwo\r\r\n", {"one\r", "two\r"}},
        {"lone CR", "a\rb\nc\r", "a\rb\r\nc\r", {"a\rb", "c\r"}},
        {"10 000 characters", kLongLine + "\nend", kLongLine + "\r\nend", {kLongLine, "end"}},
        {"characters above 127", "caf\xE9 \xFC\xFF\x80\n\x81\x9F", "caf\xE9 \xFC\xFF\x80\r\n\x81\x9F",
         {"caf\xE9 \xFC\xFF\x80", "\x81\x9F"}},
    };
    TempFolder folder;
    std::string path = folder.PathOf("text.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path.c_str(), CFile::typeText, c.text);
        EXPECT_EQ(c.textOnDisk, folder.ReadBytes("text.txt"));
        EXPECT_EQ(c.lines, ReadLines(path.c_str(), CFile::typeText));
        EXPECT_EQ(c.text, ReadWhole(path.c_str(), CFile::typeText));
        // Pieces of up to 6 characters cut the longer lines at many places, so joining them shows
        // that nothing is lost or doubled at a cut.
        EXPECT_EQ(c.text, ReadByPieces(path.c_str(), CFile::typeText, 7));

        // The same path is rewritten in binary mode, where the disk must hold the text unchanged.
        // The expected lines are the same in both modes, since a "\r" before the "\n" stays in the
        // line.
        WriteText(path.c_str(), CFile::typeBinary, c.text);
        EXPECT_EQ(c.text, folder.ReadBytes("text.txt"));
        EXPECT_EQ(c.lines, ReadLines(path.c_str(), CFile::typeBinary));
        EXPECT_EQ(c.text, ReadWhole(path.c_str(), CFile::typeBinary));
        EXPECT_EQ(c.text, ReadByPieces(path.c_str(), CFile::typeBinary, 7));
    }
}

TEST(CStdioFile, ReadsLinesOfFilesWrittenElsewhere)
{
    struct Case
    {
        const char* name;
        std::string onDisk;
        std::string textRead;
        Lines textLines;
        Lines binaryLines;
    };
    // "x" then 4-byte lines: every "\r" ends a 4-byte block of the file and its "\n" starts the
    // next, so reads in blocks of any multiple of 4 split the pair.
    const int kSplitLines = 30000;
    Lines splitText(kSplitLines, "ab");
    // The leading "x" belongs to the first line, so that line alone differs from the others.
    splitText[0] = "xab";
    Lines splitBinary(kSplitLines, "ab\r");
    splitBinary[0] = "xab\r";
    const Case cases[] = {
        {"default type is text", "a\r\nb", "a\nb", {"a", "b"}, {"a\r", "b"}},
        {"mixed endings", "a\r\nb\nc\r\n", "a\nb\nc\n", {"a", "b", "c"}, {"a\r", "b", "c\r"}},
        {"CR CR LF", "a\r\r\nb", "a\r\nb", {"a\r", "b"}, {"a\r\r", "b"}},
        {"CR at the end", "a\r", "a\r", {"a\r"}, {"a\r"}},
        {"CR LF split between reads", "x" + Repeat("ab\r\n", kSplitLines), "x" + Repeat("ab\n", kSplitLines),
         splitText, splitBinary},
        // Ctrl-Z ends a text, as the C runtime's text mode reads it; binary mode passes it through.
        {"Ctrl-Z in a line", "a\r\nb\x1A" "c\r\nd", "a\nb", {"a", "b"}, {"a\r", "b\x1A" "c\r", "d"}},
        {"Ctrl-Z after the last newline", "a\r\n\x1A", "a\n", {"a"}, {"a\r", "\x1A"}},
        {"Ctrl-Z after a long line", kLongLine + "\x1A\r\n", kLongLine, {kLongLine}, {kLongLine + "\x1A\r"}},
    };
    TempFolder folder;
    std::string path = folder.PathOf("raw.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.WriteBytes("raw.txt", c.onDisk));
        // Type flag 0 must behave as typeText, so both are compared with the same lines.
        EXPECT_EQ(c.textLines, ReadLines(path.c_str(), 0));
        EXPECT_EQ(c.textLines, ReadLines(path.c_str(), CFile::typeText));
        EXPECT_EQ(c.binaryLines, ReadLines(path.c_str(), CFile::typeBinary));
        EXPECT_EQ(c.textRead, ReadWhole(path.c_str(), 0));
        // Here the pieces hold up to 4095 characters, so the 10000-character line still takes
        // several calls while short lines come back one per call.
        EXPECT_EQ(c.textRead, ReadByPieces(path.c_str(), 0, 4096));
    }
}

TEST(CStdioFile, ReadStringIntoABufferKeepsTheNewlineLikeFgets)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("f.txt", "abcdef\r\nxy\r\n\r\nz"));
    CStdioFile file(folder.PathOf("f.txt").c_str(), CFile::modeRead);
    char buf[4];
    // Four bytes hold three characters and the null. "abcdef" fills two pieces and leaves its
    // newline alone in a third, while "xy\n" just fits. The last piece has no newline because the
    // file ends without one.
    const char* expected[] = {"abc", "def", "\n", "xy\n", "\n", "z"};
    for (const char* piece : expected) {
        ASSERT_EQ(buf, file.ReadString(buf, sizeof(buf)));
        EXPECT_STREQ(piece, buf);
    }
    EXPECT_EQ(nullptr, file.ReadString(buf, sizeof(buf)));
}

TEST(CStdioFile, PositionsAreFileOffsetsWhateverTheBufferHolds)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("f.txt", "one\r\ntwo\r\nthree"));
    CStdioFile file(folder.PathOf("f.txt").c_str(), CFile::modeRead | CFile::typeText);
    CString line;
    // 15 is the size on disk, 5 + 5 + 5 bytes, and not the 13 characters text mode delivers.
    EXPECT_EQ(15u, file.GetLength());
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("one", line);
    // The line has 3 characters, but its "\r\n" brings the offset to 5. The position must be that
    // of the next unread byte, not of the data already read ahead.
    EXPECT_EQ(5u, file.GetPosition());
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("two", line);
    EXPECT_EQ(10u, file.GetPosition());

    // A relative seek starts from the reader's position, 10, and so lands on 5, the start of
    // "two". Starting from the end of the data read ahead would land elsewhere.
    EXPECT_EQ(5u, file.Seek(-5, CFile::current));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("two", line);

    // From offset 1 the next two bytes are "ne", which stops the reader at 3, just before the
    // "\r\n".
    EXPECT_EQ(1u, file.Seek(1, CFile::begin));
    char two[2];
    ASSERT_EQ(2u, file.Read(two, 2));
    EXPECT_EQ(3u, file.GetPosition());
    // Reading "\r\n" as "\n" moves two bytes on.
    ASSERT_EQ(1u, file.Read(two, 1));
    EXPECT_EQ('\n', two[0]);
    EXPECT_EQ(5u, file.GetPosition());

    // 15 - 3 = 12, in the middle of "three", so the line read from there is only its last three
    // letters.
    EXPECT_EQ(12u, file.Seek(-3, CFile::end));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("ree", line);
    EXPECT_EQ(15u, file.GetPosition());
    EXPECT_FALSE(file.ReadString(line));
}

TEST(CStdioFile, WritingAfterReadingGoesWhereReadingStopped)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("f.txt", "one\r\ntwo\r\nthree"));
    {
        CStdioFile file(folder.PathOf("f.txt").c_str(), CFile::modeReadWrite);
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        // The write must land at 5, just after the line read. "TWO\n" becomes 5 bytes and covers
        // "two\r\n" exactly, so "three" still starts at 10.
        file.WriteString("TWO\n");
        EXPECT_EQ(10u, file.GetPosition());
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_STREQ("three", line);
        // Reading "three" reached the end at 15. The newline takes two bytes and "four" another
        // four, which makes 21.
        file.WriteString("\nfour");
        EXPECT_EQ(21u, file.GetPosition());
        EXPECT_EQ(21u, file.GetLength());
        file.SeekToBegin();
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_STREQ("one", line);
        file.Close();
    }
    EXPECT_EQ("one\r\nTWO\r\nthree\r\nfour", folder.ReadBytes("f.txt"));
}

TEST(CStdioFile, AFailedSeekLeavesThePositionAlone)
{
    struct Case
    {
        const char* name;
        LONGLONG offset;
        UINT from;
    };
    // In the reading half the position is 5 and the length 15, so each offset aims at -1. In the
    // writing half both are 5: the first two still aim at -1 and the last at -11.
    const Case cases[] = {
        {"before the start", -1, CFile::begin},
        {"back past the start", -6, CFile::current},
        {"back from the end past the start", -16, CFile::end},
    };
    TempFolder folder;
    std::string path = folder.PathOf("f.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.WriteBytes("f.txt", "one\r\ntwo\r\nthree"));
        {
            // Reading: the rest of the file is read ahead into the buffer.
            CStdioFile file(path.c_str(), CFile::modeReadWrite);
            CString line;
            ASSERT_TRUE(file.ReadString(line));
            EXPECT_EQ(CFileException::badSeek, SeekFailure(file, c.offset, c.from));
            EXPECT_EQ(5u, file.GetPosition());
            // Reading on must give the second line, which shows that the failed seek neither lost
            // nor moved the data read ahead.
            ASSERT_TRUE(file.ReadString(line));
            EXPECT_STREQ("two", line);
        }
        {
            // Writing: the text waits in the buffer.
            CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
            file.WriteString("abc\n");
            EXPECT_EQ(CFileException::badSeek, SeekFailure(file, c.offset, c.from));
            EXPECT_EQ(5u, file.GetPosition());
            // The "d" must follow the first line at offset 5, so the pending text has to survive
            // the failed seek and keep its place.
            file.WriteString("d");
            file.Close();
            EXPECT_EQ("abc\r\nd", folder.ReadBytes("f.txt"));
        }
    }
}

TEST(CStdioFile, FlushHandsBufferedTextToOtherReaders)
{
    TempFolder folder;
    std::string path = folder.PathOf("f.txt");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone);
    file.WriteString("abc\n");
    // Position and length already count the "\r" that text mode adds, before any flush.
    EXPECT_EQ(5u, file.GetPosition());
    EXPECT_EQ(5u, file.GetLength());
    file.Flush();
    EXPECT_EQ("abc\r\n", folder.ReadBytes("f.txt"));

    // A CFile sharing the file sees the same bytes at the same positions.
    CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    char bytes[5];
    ASSERT_EQ(5u, reader.Read(bytes, 5));
    EXPECT_EQ(std::string("abc\r\n"), std::string(bytes, 5));
}

TEST(CStdioFile, ShareModesOfCFileApply)
{
    TempFolder folder;
    std::string path = folder.PathOf("f.txt");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
    CFile other;
    CFileException e;
    EXPECT_FALSE(other.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone, &e));
    // The cause separates a refusal by share mode from other failures to open. The read-only open
    // below succeeds since shareDenyWrite bars only writers.
    EXPECT_EQ(CFileException::sharingViolation, e.m_cause);
    EXPECT_TRUE(other.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
}

TEST(CStdioFile, TheDestructorWritesWhatIsBuffered)
{
    TempFolder folder;
    {
        CStdioFile file(folder.PathOf("f.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        // There is no Close or Flush here; the end of the scope alone has to bring the text to
        // disk before ReadBytes looks.
        file.WriteString("kept\n");
    }
    EXPECT_EQ("kept\r\n", folder.ReadBytes("f.txt"));
}

TEST(CStdioFile, FailuresThrowCFileException)
{
    TempFolder folder;
    // -1 means that nothing was thrown. It is set again before the second attempt so that the
    // first cause cannot be mistaken for its result.
    int cause = -1;
    try {
        CStdioFile missing(folder.PathOf("missing.txt").c_str(), CFile::modeRead);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CFileException::fileNotFound, cause);

    ASSERT_TRUE(folder.WriteBytes("f.txt", "data"));
    CStdioFile readOnly(folder.PathOf("f.txt").c_str(), CFile::modeRead);
    cause = -1;
    try {
        // The write itself has to throw: an error put off until the buffer is flushed would come
        // outside this try block.
        readOnly.WriteString("x");
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CFileException::accessDenied, cause);
}
