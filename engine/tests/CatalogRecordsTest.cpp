/*
 * Checks that arrays of catalog records survive a load and a store, that malformed arrays are
 * refused, and that disc paths get usable names. The record tests read a fixture's bytes through
 * SerializeOwnedArray with the class expected of the elements, look at the fields, and in two
 * cases store the array again to compare it with the same bytes. The disc path tests depend on
 * state kept in CDiscPathNames: a name made for a path part is used again until Reset.
 */
#include "engine/AddInfo.h"
#include "engine/BackupTreeItem.h"
#include "engine/CDObject.h"
#include "engine/DiscPathNames.h"
#include "engine/OwnedArrayStream.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/ArchiveException.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

// The cast is unchecked, so the list must have been loaded with RUNTIME_CLASS(CAddInfo) and i must
// be below its size.
CAddInfo* AddInfoAt(const COwnedObArray& list, int i)
{
    return static_cast<CAddInfo*>(list.GetAt(i));
}

}  // namespace

TEST(CatalogRecords, SelectionTreeFileLoadsAndStoresBackTheSameBytes)
{
    std::string bytes = Fixture("treeobj.zdat");
    ASSERT_FALSE(bytes.empty());
    COwnedObArray items;
    LoadBytes(bytes, [&](CArchive& ar) { SerializeOwnedArray(ar, items, RUNTIME_CLASS(CBackupTreeItem)); });
    ASSERT_EQ(3, items.GetSize());
    auto* pIdentity = static_cast<CBackupTreeItem*>(items.GetAt(1));
    EXPECT_STREQ("OEIdent1.zdat", pIdentity->m_strName);
    EXPECT_STREQ("Main Identity", pIdentity->m_strText);
    EXPECT_EQ(1u, pIdentity->m_nCode);
    EXPECT_EQ(24u, static_cast<CBackupTreeItem*>(items.GetAt(2))->m_nCode);
    // Comparing all the bytes also covers fields not looked at above: one stored in another order
    // or width would show here.
    EXPECT_EQ(bytes, StoreBytes([&](CArchive& ar) { SerializeOwnedArray(ar, items, RUNTIME_CLASS(CBackupTreeItem)); }));
}

TEST(CatalogRecords, ItemDataFileLoadsWithRunTimeFieldsUnset)
{
    std::string bytes = Fixture("item.zdat");
    COwnedObArray list;
    LoadBytes(bytes, [&](CArchive& ar) { SerializeOwnedArray(ar, list, RUNTIME_CLASS(CAddInfo)); });
    ASSERT_EQ(3, list.GetSize());
    EXPECT_STREQ("C:\\Data\\a.txt", AddInfoAt(list, 0)->m_strPath);
    EXPECT_STREQ("FilePersonal\\a.txt", AddInfoAt(list, 0)->m_strEntryName);
    EXPECT_STREQ("C:\\Data\\a.txt", AddInfoAt(list, 0)->m_strTreePath);
    EXPECT_EQ(1234u, AddInfoAt(list, 0)->m_nSize);
    EXPECT_EQ(1u, AddInfoAt(list, 1)->m_bDirectory);
    // Sizes are unsigned: 0xF0000000 is a file of 3.75 GiB, not a negative one.
    EXPECT_EQ(0xF0000000u, AddInfoAt(list, 2)->m_nSize);
    EXPECT_EQ(7u, AddInfoAt(list, 2)->m_nEntryKind);
    // These three fields get no value from the file: after a load the index is -1 and both target
    // strings are empty.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(-1, AddInfoAt(list, i)->m_nIndex);
        EXPECT_TRUE(AddInfoAt(list, i)->m_strTargetPath.IsEmpty());
        EXPECT_TRUE(AddInfoAt(list, i)->m_strTargetName.IsEmpty());
    }
    EXPECT_EQ(bytes, StoreBytes([&](CArchive& ar) { SerializeOwnedArray(ar, list, RUNTIME_CLASS(CAddInfo)); }));
}

TEST(CatalogRecords, EmptyItemDataFileLoads)
{
    COwnedObArray list;
    LoadBytes(Fixture("empty.zdat"), [&](CArchive& ar) { SerializeOwnedArray(ar, list, RUNTIME_CLASS(CAddInfo)); });
    EXPECT_EQ(0, list.GetSize());
}

TEST(CatalogRecords, ArrayOfAnotherClassOrWithRepeatedObjectIsRefused)
{
    COwnedObArray list;
    // Stays 0 if nothing is thrown, which then fails the comparison with the expected cause.
    int nCause = 0;
    try {
        LoadBytes(Fixture("treeobj.zdat"), [&](CArchive& ar) { SerializeOwnedArray(ar, list, RUNTIME_CLASS(CAddInfo)); });
    } catch (CArchiveException* e) {
        nCause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::badClass, nCause);
    EXPECT_EQ(0, list.GetSize());

    // Two elements, the second a back-reference to the first (object number 2).
    std::string bytes = Fixture("item.zdat");
    // Count 2, the first element, then the reference. The bytes 01 80 are the tag 0x8001, a
    // further object of class number 1, so their first place is where the second element starts; 2
    // is taken off because substr wants a length and the copy begins after the count. The explicit
    // lengths keep the zero bytes in the strings.
    std::string twice = std::string("\x02\x00", 2) + bytes.substr(2, bytes.find("\x01\x80") - 2) + std::string("\x02\x00", 2);
    nCause = 0;
    try {
        LoadBytes(twice, [&](CArchive& ar) { SerializeOwnedArray(ar, list, RUNTIME_CLASS(CAddInfo)); });
    } catch (CArchiveException* e) {
        nCause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::badIndex, nCause);
    // The first element was readable before the reference was met, so a refused load must also
    // drop what it had already taken in.
    EXPECT_EQ(0, list.GetSize());
}

TEST(CatalogRecords, CopyOfCatalogEntryLeavesTheTextBehind)
{
    CCDObject a;
    a.m_strSourcePath = "C:\\x";
    a.m_strStoredName = "x";
    a.m_strDiscPath = "d";
    a.m_strDiscPath2 = "d2";
    a.m_nSize = 5;
    a.m_nTime = 6;
    a.m_nVolume = 7;
    a.m_strText = "text";
    CCDObject b(a);
    EXPECT_STREQ("C:\\x", b.m_strSourcePath);
    EXPECT_STREQ("d2", b.m_strDiscPath2);
    EXPECT_EQ(7, b.m_nVolume);
    // Whoever needs the text must take it from the original entry.
    EXPECT_TRUE(b.m_strText.IsEmpty());
}

TEST(DiscPath, PartsUpTo60PlainCharactersStayAndLongerOnesGetOneNamePerJob)
{
    CDiscPathNames names;
    // 60 is the longest part kept and 61 the shortest one replaced, so the pair holds the limit
    // from both sides.
    CString s60('a', 60), s61('b', 61);
    CString disc, disc2;
    ASSERT_TRUE(names.MakeDiscPath("C:\\" + s60 + "\\file.txt", disc, disc2));
    EXPECT_EQ("C:\\" + s60 + "\\file.txt", disc);
    EXPECT_STREQ("file.txt", disc2);

    CString first, second, ignored;
    names.MakeDiscPath("C:\\" + s61 + "\\one.txt", first, ignored);
    names.MakeDiscPath("C:\\" + s61 + "\\two.txt", second, ignored);
    // "C:\" is 3 characters, the generated name 32, the backslash 1 and "one.txt" 7, 43 in all.
    ASSERT_EQ(3 + 32 + 1 + 7, first.GetLength()) << (LPCSTR)first;
    // Both files lie in one folder, so its long name must become the same generated one, or they
    // would be parted on the disc.
    EXPECT_EQ(first.Mid(3, 32), second.Mid(3, 32));
    // SpanIncluding returns the leading run of the given characters; being equal to the whole
    // means all 32 are uppercase hex digits.
    EXPECT_EQ(CString(first.Mid(3, 32)).SpanIncluding("0123456789ABCDEF"), first.Mid(3, 32));
    EXPECT_STREQ("\\two.txt", second.Mid(35));

    names.Reset();
    CString after;
    names.MakeDiscPath("C:\\" + s61 + "\\one.txt", after, ignored);
    EXPECT_NE(first.Mid(3, 32), after.Mid(3, 32));
}

TEST(DiscPath, FileNameWithAccentsGetsAGeneratedNameKeepingItsExtension)
{
    CDiscPathNames names;
    CString disc, disc2;
    // The part is short, so it is the accented character that forces the new name. The dot also
    // ends the \xe9 escape, which would swallow a hex digit following it.
    names.MakeDiscPath("C:\\Data\\caf\xe9.doc", disc, disc2);
    EXPECT_EQ(CString("C:\\Data\\"), disc.Left(8));
    EXPECT_EQ(32 + 4, disc2.GetLength());
    EXPECT_STREQ(".doc", disc2.Right(4));
    EXPECT_EQ(disc.Mid(8), disc2);
}
