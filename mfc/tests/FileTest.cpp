/*
 * Exercises CFile on real temporary files: positions, sharing, creation, status, and the parts of
 * a path. Errors arrive in two ways. Open returns FALSE and fills the CFileException it is given,
 * while the constructor and static members such as Remove throw one by pointer. FileFailure turns
 * the second kind into a plain cause, so both can be compared in the same way.
 */
#include "mfc/File.h"
#include "mfc/tests/TempFile.h"

#include <gtest/gtest.h>

namespace {

// The cause of the file exception that f throws; -1 when it throws none.
template <typename F>
int FileFailure(F f)
{
    try {
        f();
    } catch (CFileException* e) {
        // The cause is copied first because the exception may not be used after Delete, which the
        // catcher has to call.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST(CFile, WriteSeekReadAndLength)
{
    TempFile tmp;
    CFile f;
    ASSERT_TRUE(f.Open(tmp.Path(), CFile::modeCreate | CFile::modeReadWrite));
    f.Write("0123456789", 10);
    EXPECT_EQ(10u, f.GetLength());
    EXPECT_EQ(10u, f.GetPosition());
    // The position runs on from here: reading 3 bytes from 3 leads to 6, two back gives 4, and two
    // before the end of 10 gives 8. Only 2 bytes are left there, so the next read is short and the
    // one after it returns 0.
    EXPECT_EQ(3u, f.Seek(3, CFile::begin));
    // The fourth byte stays zero, so the three bytes read form a string.
    char buf[4] = {};
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_STREQ("345", buf);
    EXPECT_EQ(4u, f.Seek(-2, CFile::current));
    EXPECT_EQ(8u, f.Seek(-2, CFile::end));
    EXPECT_EQ(2u, f.Read(buf, 3));  // short read at the end
    EXPECT_EQ(0u, f.Read(buf, 3));
    f.SetLength(4);
    EXPECT_EQ(4u, f.GetLength());
    f.SetLength(0x100000000ULL + 1);  // past 4 GiB: positions are 64-bit
    // Cut to 32 bits this length would be 1.
    EXPECT_EQ(0x100000001ULL, f.GetLength());
    f.SetLength(0);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
}

TEST(CFile, OpenFailuresAreReported)
{
    TempFile tmp;
    CFileException e;
    CFile f;
    // A missing folder and a missing file must give different causes.
    EXPECT_FALSE(f.Open("C:\\no such folder\\x.txt", CFile::modeRead, &e));
    EXPECT_EQ(CFileException::badPath, e.m_cause);
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, e.m_lOsError);
    EXPECT_FALSE(f.Open("C:\\no such file.txt", CFile::modeRead, &e));
    EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
    EXPECT_STREQ("C:\\no such file.txt", e.m_strFileName);

    EXPECT_EQ(CFileException::fileNotFound, FileFailure([] { CFile g("C:\\no such file.txt", CFile::modeRead); }));
}

TEST(CFile, ShareModes)
{
    TempFile tmp;
    CFile writer(tmp.Path(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
    CFileException e;
    CFile other;
    EXPECT_FALSE(other.Open(tmp.Path(), CFile::modeWrite | CFile::shareDenyNone, &e));
    EXPECT_EQ(CFileException::sharingViolation, e.m_cause);
    // Windows checks sharing both ways: the writer allows readers, and this reader must in turn
    // allow the writing already going on, hence shareDenyNone.
    EXPECT_TRUE(other.Open(tmp.Path(), CFile::modeRead | CFile::shareDenyNone));
    other.Close();
    writer.Close();

    CFile exclusive(tmp.Path(), CFile::modeRead | CFile::shareExclusive);
    // The same object can be opened again after a failed Open or a Close.
    EXPECT_FALSE(other.Open(tmp.Path(), CFile::modeRead | CFile::shareDenyNone, &e));
    EXPECT_EQ(CFileException::sharingViolation, e.m_cause);
}

TEST(CFile, CreateTruncatesUnlessNoTruncate)
{
    TempFile tmp;
    tmp.WriteAll({'a', 'b', 'c'});
    {
        // Each block closes its file before the next one opens it.
        CFile keep(tmp.Path(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(3u, keep.GetLength());
    }
    {
        CFile truncate(tmp.Path(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, truncate.GetLength());
    }
}

TEST(CFile, NamesStatusRenameRemove)
{
    TempFile tmp;
    CString moved = CString(tmp.Path()) + ".moved.txt";
    {
        CFile f(tmp.Path(), CFile::modeCreate | CFile::modeWrite);
        f.Write("abcd", 4);
        CString path = f.GetFilePath();
        EXPECT_EQ(path.Mid(path.ReverseFind('\\') + 1), f.GetFileName());
        CFileStatus st;
        EXPECT_TRUE(f.GetStatus(st));
        EXPECT_EQ(4u, st.m_size);  // nothing is buffered in CFile
    }
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(tmp.Path(), st));
    EXPECT_EQ(4u, st.m_size);
    // The allowance of 60 seconds covers a slow run and coarse file times.
    EXPECT_LE(llabs((long long)(st.m_mtime.GetTime() - CTime::GetCurrentTime().GetTime())), 60);
    EXPECT_FALSE(CFile::GetStatus("C:\\no such file.txt", st));
    // A pattern names no single file, so it must fail instead of reporting the first match.
    EXPECT_FALSE(CFile::GetStatus("C:\\*.*", st));

    // Times and attributes are written back.
    st.m_mtime = CTime(2001, 2, 3, 4, 5, 6);
    st.m_ctime = CTime();
    st.m_atime = CTime();
    st.m_attribute = FILE_ATTRIBUTE_READONLY;
    CFile::SetStatus(tmp.Path(), st);
    CFileStatus back;
    ASSERT_TRUE(CFile::GetStatus(tmp.Path(), back));
    EXPECT_EQ(st.m_mtime.GetTime(), back.m_mtime.GetTime());
    EXPECT_TRUE(back.m_attribute & FILE_ATTRIBUTE_READONLY);
    // The read-only flag has to go before Remove, since Windows does not delete read-only files.
    st.m_attribute = 0;
    CFile::SetStatus(tmp.Path(), st);

    CFile::Rename(tmp.Path(), moved);
    EXPECT_FALSE(CFile::GetStatus(tmp.Path(), st));
    EXPECT_EQ(CFileException::fileNotFound, FileFailure([&] { CFile::Remove(tmp.Path()); }));
    CFile::Remove(moved);
    EXPECT_FALSE(CFile::GetStatus(moved, st));
}

TEST(CFile, SetStatusWritesTimesOfReadOnlyFilesAndOfFilesOpenElsewhere)
{
    struct Case
    {
        const char* name;
        DWORD attributes;
        bool openElsewhere;   // by a reader that does not share writing
    };
    const Case cases[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY, false},
        {"open elsewhere", FILE_ATTRIBUTE_ARCHIVE, true},
        {"read-only and open elsewhere", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile tmp;
        CFile other;
        if (c.openElsewhere) {
            // This reader refuses any other open that asks to write data, so SetStatus can succeed
            // only by asking for less than that.
            ASSERT_TRUE(other.Open(tmp.Path(), CFile::modeRead | CFile::shareDenyWrite));
        }
        ASSERT_TRUE(::SetFileAttributesA(tmp.Path(), c.attributes));
        CFileStatus st;
        ASSERT_TRUE(CFile::GetStatus(tmp.Path(), st));
        st.m_mtime = CTime(2001, 2, 3, 4, 5, 6);
        st.m_atime = CTime(2002, 3, 4, 5, 6, 7);
        // -1 means that SetStatus threw no file exception.
        EXPECT_EQ(-1, FileFailure([&] { CFile::SetStatus(tmp.Path(), st); }));
        CFileStatus back;
        ASSERT_TRUE(CFile::GetStatus(tmp.Path(), back));
        EXPECT_EQ(st.m_mtime.GetTime(), back.m_mtime.GetTime());
        EXPECT_EQ(st.m_atime.GetTime(), back.m_atime.GetTime());
        // Read-only as it was before and as the status asks.
        EXPECT_EQ(c.attributes & FILE_ATTRIBUTE_READONLY, ::GetFileAttributesA(tmp.Path()) & FILE_ATTRIBUTE_READONLY);
        // The file is closed and made writable again so that it can be deleted.
        other.Close();
        ::SetFileAttributesA(tmp.Path(), FILE_ATTRIBUTE_NORMAL);
    }
    EXPECT_EQ(CFileException::fileNotFound,
              FileFailure([] { CFile::SetStatus("C:\\no such file.txt", CFileStatus()); }));
}

TEST(CFile, TitleAndNameOfPaths)
{
    CFile f;
    // The dot in the folder must not count, and only the last extension is dropped from the title.
    f.SetFilePath("C:\\dir.x\\name.part.zbm");
    EXPECT_STREQ("name.part.zbm", f.GetFileName());
    EXPECT_STREQ("name.part", f.GetFileTitle());
    // Here a colon, not a backslash, ends the part before the name.
    f.SetFilePath("C:noext");
    EXPECT_STREQ("noext", f.GetFileName());
    EXPECT_STREQ("noext", f.GetFileTitle());
}

}  // namespace
