/*
 * Pins down the byte format of CArchive and how it fails. Most tests write through Store, compare
 * the file with a stream built by Bytes and read it back through Load; bad streams go through
 * LoadFailure, which turns the thrown exception into its cause. Small CObject classes supply the
 * objects, among them one that nests and one that reports the schema it was read with. A test has
 * one temporary file, so each Store or Load replaces what the one before left there.
 */
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/tests/TempFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace archive_test {

// Serialisable classes of the tests.
class CTestPoint : public CObject
{
    DECLARE_SERIAL(CTestPoint)
public:
    // Loading first creates the object with this constructor and then calls Serialize to fill it,
    // so a serialisable class cannot do without it.
    CTestPoint() = default;
    CTestPoint(int x, int y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        // Both branches must name the members in the same order, since the stream holds bare
        // values with nothing to tell them apart.
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    int m_x = 0;
    int m_y = 0;
};
// The last argument is the schema stored with the class. This class is not versionable, so a
// stream with another number, such as 2, is refused.
IMPLEMENT_SERIAL(CTestPoint, CObject, 1)

class CTestName : public CObject
{
    DECLARE_SERIAL(CTestName)
public:
    CTestName() = default;
    explicit CTestName(LPCSTR name) : m_name(name) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_name;
        else
            ar >> m_name;
    }
    CString m_name;
};
IMPLEMENT_SERIAL(CTestName, CObject, 2)

// Accepts any stored schema and remembers which one it was read with.
class CTestVersioned : public CObject
{
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            // The first call gives the stored schema and uses it up; the second, within the same
            // Serialize, gives (UINT)-1. Both are kept so that a test can check this.
            m_loadedSchema = ar.GetObjectSchema();
            m_schemaAskedTwice = ar.GetObjectSchema();
            ar >> m_value;
        }
    }
    int m_value = 0;
    UINT m_loadedSchema = 0;
    UINT m_schemaAskedTwice = 0;
};
// The flag only affects loading and is not written: the stream holds plain 3.
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 3)

// Holds another object, so that objects nest and refer back to each other.
class CTestNode : public CObject
{
    DECLARE_SERIAL(CTestNode)
public:
    ~CTestNode() override
    {
        // Two nodes may point at each other, so deleting every child would delete a node twice.
        // Only a child that is no node is deleted here.
        if (m_owns)
            delete m_child;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_tag;
            ar.WriteObject(m_child);
        } else {
            ar >> m_tag;
            // With nullptr an object of any serialisable class is accepted. If this call throws,
            // m_child is still null and m_owns false, so the destructor has nothing to delete.
            m_child = ar.ReadObject(nullptr);
            // Nodes refer to each other; anything else belongs to the node.
            m_owns = m_child != nullptr && !m_child->IsKindOf(RUNTIME_CLASS(CTestNode));
        }
    }
    int m_tag = 0;
    CObject* m_child = nullptr;
    bool m_owns = false;
};
IMPLEMENT_SERIAL(CTestNode, CObject, 0)

// Creatable by name but not serialisable: a stream must not be able to make one.
class CTestCreatable : public CObject
{
    DECLARE_DYNCREATE(CTestCreatable)
};
IMPLEMENT_DYNCREATE(CTestCreatable, CObject)

// A name of 64 characters, one more than loading accepts.
class CTestClassWithANameOfSixtyFourCharactersWhichLoadingCannotReadXY : public CObject
{
    DECLARE_SERIAL(CTestClassWithANameOfSixtyFourCharactersWhichLoadingCannotReadXY)
};
IMPLEMENT_SERIAL(CTestClassWithANameOfSixtyFourCharactersWhichLoadingCannotReadXY, CObject, 1)

// A file whose writes fail, with a CFileException or with something else.
class CFailingFile : public CFile
{
public:
    explicit CFailingFile(bool bOutOfMemory) : m_bOutOfMemory(bOutOfMemory) {}
    void Write(const void*, UINT) override
    {
        // Counted before the throw, so that a failed attempt counts and a second try would show as
        // 2.
        ++m_nWrites;
        if (m_bOutOfMemory)
            throw std::bad_alloc();
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "full.dat");
    }
    bool m_bOutOfMemory;
    int m_nWrites = 0;
};

// Builds expected streams byte by byte.
class Bytes
{
public:
    Bytes& b(BYTE v) { m_data.push_back(v); return *this; }
    // Low byte first: 0x3456 becomes 56 34. The DWORD below goes low word first, so 0x789ABCDE
    // becomes DE BC 9A 78.
    Bytes& w(WORD v) { return b((BYTE)v).b((BYTE)(v >> 8)); }
    Bytes& dw(DWORD v) { return w((WORD)v).w((WORD)(v >> 16)); }
    Bytes& raw(const std::string& s) { m_data.insert(m_data.end(), s.begin(), s.end()); return *this; }
    // The header of a class met for the first time: the tag 0xFFFF, the schema, the length of the
    // name and the name without a terminator. For CTestPoint with schema 1 that is FF FF 01 00 0A
    // 00 and ten letters.
    Bytes& cls(WORD schema, const std::string& name) { return w(0xFFFF).w(schema).w((WORD)name.size()).raw(name); }
    operator std::vector<BYTE>() const { return m_data; }
    std::vector<BYTE> m_data;
};

class ArchiveTest : public ::testing::Test
{
protected:
    std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
    {
        CFile file(m_file.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive must be closed before the file, as closing it writes out what is still
        // buffered; only then does ReadAll see the whole stream.
        ar.Close();
        file.Close();
        return m_file.ReadAll();
    }

    void Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
    {
        m_file.WriteAll(bytes);
        CFile file(m_file.Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // When this throws, the archive and then the file are destroyed on the way out, so the
        // next Load can write the same path again.
        read(ar);
    }

    // The cause of the archive exception that loading throws; -1 when it throws none.
    int LoadFailure(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
    {
        // Only archive exceptions become a number. Any other exception passes through and fails
        // the test.
        try {
            Load(bytes, read);
        } catch (CArchiveException* e) {
            // The cause is copied first because Delete may free the exception.
            int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return -1;
    }

    TempFile m_file;
};

std::string Text(size_t n)
{
    // The letters repeat after 26, so Text(28) ends in "ab"; bytes lost or moved by a smaller step
    // show up in a comparison.
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i)
        s[i] = (char)('a' + i % 26);
    return s;
}

TEST_F(ArchiveTest, ValuesAreLittleEndianOfFixedSize)
{
    std::vector<BYTE> got = Store([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (DWORD)0x789ABCDEu << (LONG)-2 << (int)0x01020304
           << (LONGLONG)0x1122334455667788LL << 1.0;
    });
    // The LONG -2 is FFFFFFFE in two's complement. The double 1.0 is 0x3FF0000000000000, and its
    // low half, all zero, goes first.
    std::vector<BYTE> want = Bytes()
                                 .b(0x12).w(0x3456).dw(0x789ABCDE).dw(0xFFFFFFFE).dw(0x01020304)
                                 .dw(0x55667788).dw(0x11223344)
                                 .dw(0).dw(0x3FF00000);
    EXPECT_EQ(want, got);

    Load(got, [](CArchive& ar) {
        // The variables repeat the stored types one by one: a wrong width would shift every value
        // after it.
        BYTE b; WORD w; DWORD dw; LONG l; int i; LONGLONG ll; double d;
        ar >> b >> w >> dw >> l >> i >> ll >> d;
        EXPECT_EQ(0x12, b);
        EXPECT_EQ(0x3456, w);
        EXPECT_EQ(0x789ABCDEu, dw);
        EXPECT_EQ(-2, l);
        EXPECT_EQ(0x01020304, i);
        EXPECT_EQ(0x1122334455667788LL, ll);
        EXPECT_EQ(1.0, d);
    });
}

TEST_F(ArchiveTest, StringLengthPrefixes)
{
    // A length up to 254 takes one byte. From 255 the byte 0xFF leads to a WORD, and from 65534
    // the WORD 0xFFFF leads to a DWORD. The WORD form stops at 0xFFFD because 0xFFFE there marks a
    // wide string.
    struct Case { size_t length; std::vector<BYTE> prefix; };
    const Case cases[] = {
        {0, Bytes().b(0)},
        {1, Bytes().b(1)},
        {254, Bytes().b(0xFE)},
        {255, Bytes().b(0xFF).w(255)},
        {65533, Bytes().b(0xFF).w(0xFFFD)},
        {65534, Bytes().b(0xFF).w(0xFFFF).dw(65534)},
        {65535, Bytes().b(0xFF).w(0xFFFF).dw(65535)},
        {70000, Bytes().b(0xFF).w(0xFFFF).dw(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text = Text(c.length);
        // The byte 0xEE behind the text shows on loading that the string took exactly its own
        // bytes, neither more nor fewer.
        std::vector<BYTE> got = Store([&](CArchive& ar) { ar << CString(text.c_str()) << (BYTE)0xEE; });
        std::vector<BYTE> want = c.prefix;
        want.insert(want.end(), text.begin(), text.end());
        want.push_back(0xEE);
        EXPECT_EQ(want, got);

        Load(got, [&](CArchive& ar) {
            CString back;
            BYTE after = 0;
            ar >> back >> after;
            EXPECT_EQ(text, std::string(back));
            EXPECT_EQ(0xEE, after);
        });
    }
}

TEST_F(ArchiveTest, StringsKeepBytesAbove127AndEmbeddedZeros)
{
    // The explicit count of 4 keeps the zero in second place; taken as a C string the text would
    // end after one byte.
    const char bytes[] = {'\xE9', '\0', '\xFF', 'x'};
    std::vector<BYTE> got = Store([&](CArchive& ar) { ar << CString(bytes, 4); });
    EXPECT_EQ(std::vector<BYTE>(Bytes().b(4).b(0xE9).b(0).b(0xFF).b('x')), got);
    Load(got, [&](CArchive& ar) {
        CString back;
        ar >> back;
        // This must stop the test on a wrong length, since the comparison below reads four bytes.
        ASSERT_EQ(4, back.GetLength());
        EXPECT_EQ(0, memcmp(bytes, (LPCSTR)back, 4));
    });
}

TEST_F(ArchiveTest, WideStringIsRefused)
{
    // 0xFF and then 0xFFFE announce wide characters. The count of 1 and the letter are well
    // formed, so it is the marker that is refused and not a short file.
    EXPECT_EQ(CArchiveException::genericException,
              LoadFailure(Bytes().b(0xFF).w(0xFFFE).b(1).w('a'), [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }));
}

TEST_F(ArchiveTest, Counts)
{
    // 0xFFFF is the sign that a DWORD follows, so 0xFFFE is the largest count in short form and
    // 0xFFFF itself already needs six bytes.
    struct Case { DWORD count; std::vector<BYTE> bytes; };
    const Case cases[] = {
        {0, Bytes().w(0)},
        {0xFFFE, Bytes().w(0xFFFE)},
        {0xFFFF, Bytes().w(0xFFFF).dw(0xFFFF)},
        {0x12345678, Bytes().w(0xFFFF).dw(0x12345678)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<BYTE> got = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(c.bytes, got);
        Load(got, [&](CArchive& ar) { EXPECT_EQ(c.count, ar.ReadCount()); });
    }
}

TEST_F(ArchiveTest, ObjectsOfOneClassNullAndBackReference)
{
    CTestPoint a(1, 2), b(3, 4);
    std::vector<BYTE> got = Store([&](CArchive& ar) {
        ar.WriteCount(2);
        ar << &a << &b;
        ar.WriteObject(nullptr);
        // Storing the same address again writes only its number. Classes and objects share one
        // numbering: the class is 1, a is 2 and b is 3.
        ar << &a;
    });
    std::vector<BYTE> want = Bytes()
                                 .w(2)
                                 .cls(1, "CTestPoint").dw(1).dw(2)  // class 1, object 2
                                 .w(0x8001).dw(3).dw(4)             // object 3
                                 .w(0)                              // null
                                 .w(2);                             // a again
    EXPECT_EQ(want, got);

    Load(got, [](CArchive& ar) {
        EXPECT_EQ(2u, ar.ReadCount());
        std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
        std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
        CObject* null = ar.ReadObject(nullptr);
        // Asking for the base class works because CTestPoint derives from it. The pointer is the
        // one first already owns, so it must not get an owner of its own.
        CObject* again = ar.ReadObject(RUNTIME_CLASS(CObject));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(nullptr, null);
        EXPECT_EQ(first.get(), again);
        auto* p1 = static_cast<CTestPoint*>(first.get());
        auto* p2 = static_cast<CTestPoint*>(second.get());
        EXPECT_EQ(1, p1->m_x);
        EXPECT_EQ(2, p1->m_y);
        EXPECT_EQ(3, p2->m_x);
        EXPECT_EQ(4, p2->m_y);
    });
}

TEST_F(ArchiveTest, TwoClassesAreNumberedInOrderOfFirstUse)
{
    CTestPoint p1(5, 6), p2(7, 8);
    CTestName n1("ab");
    // The class of p2 is known by then, so its tag is 0x8000 with class number 1, whatever came
    // between.
    std::vector<BYTE> got = Store([&](CArchive& ar) { ar << &p1 << &n1 << &p2; });
    std::vector<BYTE> want = Bytes()
                                 .cls(1, "CTestPoint").dw(5).dw(6)  // class 1, object 2
                                 .cls(2, "CTestName").b(2).raw("ab") // class 3, object 4
                                 .w(0x8001).dw(7).dw(8);            // object 5
    EXPECT_EQ(want, got);

    Load(got, [](CArchive& ar) {
        CTestPoint* a = nullptr;
        CTestName* n = nullptr;
        CTestPoint* b = nullptr;
        ar >> a >> n >> b;
        // The array takes over all three objects before the assertion, which may leave the
        // function early.
        std::unique_ptr<CObject> own[] = {std::unique_ptr<CObject>(a), std::unique_ptr<CObject>(n),
                                          std::unique_ptr<CObject>(b)};
        ASSERT_TRUE(a && n && b);
        EXPECT_EQ(6, a->m_y);
        EXPECT_STREQ("ab", n->m_name);
        EXPECT_EQ(7, b->m_x);
    });
}

TEST_F(ArchiveTest, NumbersFrom0x7FFFUseTheLongTags)
{
    // 0x4000 points take the numbers 2, 3, ... 0x4001 (class 1); the name class then gets 0x4002,
    // its first object 0x4003, and later numbers pass 0x7FFF.
    const int kPoints = 0x4000;
    std::vector<std::unique_ptr<CTestPoint>> points;
    for (int i = 0; i < kPoints; ++i)
        points.emplace_back(new CTestPoint(i, 0));
    std::vector<std::unique_ptr<CTestName>> names;
    for (int i = 0; i < 0x4000; ++i)
        names.emplace_back(new CTestName(""));
    std::vector<BYTE> got = Store([&](CArchive& ar) {
        // All points go before all names, as the numbers worked out here depend on that order.
        for (auto& p : points)
            ar << p.get();
        for (auto& n : names)
            ar << n.get();
        ar << points[0].get() << names.back().get();
    });
    // Name object i has number 0x4003 + i; class 0x4002 stays below 0x7FFF, so every later name
    // object starts with 0x8000 | 0x4002. The last one is object 0x4003 + 0x3FFF = 0x8002.
    std::vector<BYTE> tail = Bytes().w(0x8000 | 0x4002).b(0)   // last name object
                                 .w(2)                          // points[0]
                                 .w(0x7FFF).dw(0x8002);         // the last name again
    // With fewer bytes than the tail, the iterator below would point before the start of the
    // vector, so the test has to stop here.
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(tail, std::vector<BYTE>(got.end() - (long)tail.size(), got.end()));

    Load(got, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> loaded;
        for (int i = 0; i < kPoints + 0x4000; ++i)
            loaded.emplace_back(ar.ReadObject(nullptr));
        // These two reads return objects that loaded already owns; adding them to it would delete
        // them twice.
        EXPECT_EQ(loaded[0].get(), ar.ReadObject(nullptr));
        EXPECT_EQ(loaded.back().get(), ar.ReadObject(nullptr));
        EXPECT_EQ(kPoints - 1, static_cast<CTestPoint*>(loaded[kPoints - 1].get())->m_x);
    });
}

TEST_F(ArchiveTest, ClassNumberFrom0x7FFFUsesTheLongClassTag)
{
    std::vector<std::unique_ptr<CTestPoint>> points;
    // With 0x7FFF points the numbers up to 0x8000 are used up before the name class appears.
    for (int i = 0; i < 0x7FFF; ++i)
        points.emplace_back(new CTestPoint(i, i));
    CTestName n1("x"), n2("y");
    std::vector<BYTE> got = Store([&](CArchive& ar) {
        for (auto& p : points)
            ar << p.get();
        // The first name brings the full class header, which holds no number. The second must
        // refer to class 0x8001, too large for the 15 bits of a short tag, so it gets 0x7FFF and
        // then the DWORD 0x80000000 | 0x8001.
        ar << &n1 << &n2;
    });
    // Points take 2 .. 0x8000, so the name class is number 0x8001.
    std::vector<BYTE> tail = Bytes().cls(2, "CTestName").b(1).raw("x").w(0x7FFF).dw(0x80008001).b(1).raw("y");
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(tail, std::vector<BYTE>(got.end() - (long)tail.size(), got.end()));

    Load(got, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> loaded;
        for (size_t i = 0; i < points.size() + 2; ++i)
            loaded.emplace_back(ar.ReadObject(nullptr));
        EXPECT_STREQ("y", static_cast<CTestName*>(loaded.back().get())->m_name);
    });
}

TEST_F(ArchiveTest, NestedObjectsAndReferencesToTheObjectBeingRead)
{
    CTestNode outer;
    CTestNode inner;
    outer.m_tag = 1;
    outer.m_child = &inner;
    inner.m_tag = 2;
    inner.m_child = &outer;  // refers back to the object being written
    // The class is 1, outer 2 and inner 3. The closing WORD 2 is outer again, so an object must
    // have its number before its Serialize runs, on storing as on loading.
    std::vector<BYTE> got = Store([&](CArchive& ar) { ar << &outer; });
    std::vector<BYTE> want = Bytes().cls(0, "CTestNode").dw(1).w(0x8001).dw(2).w(2);
    EXPECT_EQ(want, got);

    Load(got, [](CArchive& ar) {
        std::unique_ptr<CObject> root(ar.ReadObject(RUNTIME_CLASS(CTestNode)));
        auto* o = static_cast<CTestNode*>(root.get());
        auto* i = static_cast<CTestNode*>(o->m_child);
        // Neither node owns the other, so each needs an owner here. The pointers stay valid for
        // the checks, as both owners live to the end of the block.
        std::unique_ptr<CObject> innerOwner(i);
        EXPECT_EQ(2, i->m_tag);
        EXPECT_EQ(o, i->m_child);
        EXPECT_FALSE(i->m_owns);
    });
}

TEST_F(ArchiveTest, VersionableClassReadsAnyStoredSchema)
{
    // One schema older than the class's own 3, one equal and one newer: each must be accepted and
    // handed to Serialize unchanged.
    for (WORD schema : {1, 3, 7}) {
        SCOPED_TRACE(schema);
        Load(Bytes().cls(schema, "CTestVersioned").dw(42), [&](CArchive& ar) {
            std::unique_ptr<CObject> ob(ar.ReadObject(RUNTIME_CLASS(CTestVersioned)));
            auto* v = static_cast<CTestVersioned*>(ob.get());
            EXPECT_EQ(schema, v->m_loadedSchema);
            EXPECT_EQ((UINT)-1, v->m_schemaAskedTwice);
            EXPECT_EQ(42, v->m_value);
        });
    }
    CTestVersioned v;
    EXPECT_EQ(std::vector<BYTE>(Bytes().cls(3, "CTestVersioned").dw(0)), Store([&](CArchive& ar) { ar << &v; }));
}

TEST_F(ArchiveTest, MalformedObjectStreamsAreRefused)
{
    auto readAny = [](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> objects;
        // Several reads are needed because some streams begin with a good point and only fail at
        // the second object.
        for (int i = 0; i < 4; ++i)
            objects.emplace_back(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
    };
    struct Case { const char* what; std::vector<BYTE> bytes; int cause; };
    // After one good point the class has number 1 and the object 2. So 0x8002 uses an object as a
    // class, and a plain 1 uses a class as an object. The name of 64 letters is one above the
    // limit.
    const Case cases[] = {
        {"unknown class", Bytes().cls(1, "CNoSuchClass").dw(1).dw(2), CArchiveException::badClass},
        {"wrong schema", Bytes().cls(2, "CTestPoint").dw(1).dw(2), CArchiveException::badSchema},
        {"not the class asked for", Bytes().cls(2, "CTestName").b(0), CArchiveException::badClass},
        {"class name too long", Bytes().cls(1, std::string(64, 'C')), CArchiveException::badClass},
        {"object never read", Bytes().w(5), CArchiveException::badIndex},
        {"class tag of an object", Bytes().cls(1, "CTestPoint").dw(1).dw(2).w(0x8002).dw(0).dw(0),
         CArchiveException::badIndex},
        {"object tag of a class", Bytes().cls(1, "CTestPoint").dw(1).dw(2).w(1), CArchiveException::badIndex},
        {"class number zero", Bytes().w(0x8000), CArchiveException::badIndex},
        {"long class tag never defined", Bytes().w(0x7FFF).dw(0x80001234), CArchiveException::badIndex},
        {"long object tag never defined", Bytes().w(0x7FFF).dw(0x00001234), CArchiveException::badIndex},
        {"truncated object", Bytes().cls(1, "CTestPoint").dw(1), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cause, LoadFailure(c.bytes, readAny));
    }
}

TEST_F(ArchiveTest, EveryTruncationOfAStreamThrowsEndOfFile)
{
    CTestPoint p(1, 2);
    CTestName n("a name of some length");
    CTestNode node;
    node.m_tag = 9;
    // The point is stored inside the node first, so the later &p in the stream is only a reference
    // to it.
    node.m_child = &p;
    std::vector<BYTE> full = Store([&](CArchive& ar) {
        // 300 letters need the prefix with a WORD and the count 0x10000 needs its long form, so
        // some cuts fall inside a prefix and not just inside data.
        ar << CString(Text(300).c_str());
        ar.WriteCount(0x10000);
        ar << &node << &n << &p;
        ar << (LONGLONG)7;
    });
    auto readAll = [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_EQ(0x10000u, ar.ReadCount());
        std::unique_ptr<CObject> a(ar.ReadObject(nullptr));
        std::unique_ptr<CObject> b(ar.ReadObject(nullptr));
        CObject* c = ar.ReadObject(nullptr);  // owned by a
        EXPECT_EQ(static_cast<CTestNode*>(a.get())->m_child, c);
        LONGLONG ll;
        ar >> ll;
        EXPECT_EQ(7, ll);
    };
    // The whole stream must load first, or a fault in readAll could pass for the effect of a cut.
    Load(full, readAll);
    // The cut starts at 0, an empty file, and stops one byte short of the full stream, so each
    // part lacks something.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<BYTE> part(full.begin(), full.begin() + (long)cut);
        EXPECT_EQ(CArchiveException::endOfFile, LoadFailure(part, readAll));
    }
}

TEST_F(ArchiveTest, HugeStringLengthInAShortFileFailsWithoutAllocatingIt)
{
    // 0x7FFFFFF0 is still below INT_MAX, so the length itself is acceptable; the failure has to
    // come from finding three bytes and then the end of the file.
    EXPECT_EQ(CArchiveException::endOfFile, LoadFailure(Bytes().b(0xFF).w(0xFFFF).dw(0x7FFFFFF0).raw("abc"),
                                                         [](CArchive& ar) {
                                                             CString s;
                                                             ar >> s;
                                                         }));
}

TEST_F(ArchiveTest, WrongDirectionIsRefused)
{
    // The cause tells what the archive is, not what was tried: storing into a loading archive
    // gives readOnly, and loading from a storing one gives writeOnly.
    EXPECT_EQ(CArchiveException::readOnly, LoadFailure(Bytes().dw(1), [](CArchive& ar) { ar << (DWORD)1; }));
    CFile file(m_file.Path(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    try {
        DWORD dw;
        ar >> dw;
        // Reached only when the read above did not throw, which must count as a failure.
        ADD_FAILURE() << "loading from a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::writeOnly, e->m_cause);
        e->Delete();
    }
}

TEST_F(ArchiveTest, CloseWhileLoadingLeavesTheFileAfterTheLastValueRead)
{
    m_file.WriteAll(Bytes().dw(1).dw(2).dw(3));
    CFile file(m_file.Path(), CFile::modeRead);
    {
        CArchive ar(&file, CArchive::load);
        DWORD dw;
        ar >> dw;
        ar.Close();
    }
    // All 12 bytes fit into one buffer, so the archive may have read to the end. Close has to set
    // the file back to 4, just behind the one DWORD taken.
    EXPECT_EQ(4u, file.GetPosition());
    DWORD next = 0;
    EXPECT_EQ(4u, file.Read(&next, 4));
    EXPECT_EQ(2u, next);
}

TEST_F(ArchiveTest, DestructorFlushesAStoringArchive)
{
    {
        CFile file(m_file.Path(), CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, so it is destroyed before it: the last write still finds the
        // file open.
        CArchive ar(&file, CArchive::store);
        ar << (DWORD)0xA1B2C3D4;
    }
    EXPECT_EQ(std::vector<BYTE>(Bytes().dw(0xA1B2C3D4)), m_file.ReadAll());
}

TEST_F(ArchiveTest, LargeRawBlocksPassTheBuffer)
{
    std::string big = Text(100000);
    std::vector<BYTE> got = Store([&](CArchive& ar) {
        // This byte still waits in the buffer when the large block comes. It has to reach the file
        // first, which the comparison of first, block and last would otherwise show.
        ar << (BYTE)1;
        ar.Write(big.data(), (UINT)big.size());
        ar << (BYTE)2;
    });
    ASSERT_EQ(big.size() + 2, got.size());
    Load(got, [&](CArchive& ar) {
        BYTE first, last;
        std::string back(big.size(), '\0');
        ar >> first;
        EXPECT_EQ(big.size(), ar.Read(&back[0], (UINT)back.size()));
        ar >> last;
        EXPECT_EQ(big, back);
        EXPECT_EQ(2, last);
        char more;
        // At the end of the file Read reports 0 bytes and does not throw, unlike the >> operators.
        EXPECT_EQ(0u, ar.Read(&more, 1));
    });
}

TEST_F(ArchiveTest, TextLines)
{
    // WriteString adds neither a length nor a line end, so the file holds just these characters.
    std::vector<BYTE> got = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\nthree"); });
    EXPECT_EQ(std::vector<BYTE>(Bytes().raw("one\r\ntwo\nthree")), got);
    Load(got, [](CArchive& ar) {
        CString line;
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ("one", line);
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ("two", line);
        // The last line has no line end and still counts as a line; FALSE comes only once nothing
        // is left.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ("three", line);
        EXPECT_FALSE(ar.ReadString(line));
    });
}

// A CString holds at most INT_MAX characters; a longer stored length is a bad value, refused before
// anything is read (it used to wrap into a negative buffer length once that much data had come).
TEST_F(ArchiveTest, StringLengthBeyondWhatAStringHoldsIsRefused)
{
    // 0x80000000 is INT_MAX + 1, the smallest length refused, and 0xFFFFFFFF would be -1 as an
    // int. Only three bytes follow, so a cause other than endOfFile shows that the length is
    // checked first.
    for (DWORD len : {0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(len);
        EXPECT_EQ(CArchiveException::genericException, LoadFailure(Bytes().b(0xFF).w(0xFFFF).dw(len).raw("abc"),
                                                                    [](CArchive& ar) {
                                                                        CString s;
                                                                        ar >> s;
                                                                    }));
    }
}

TEST_F(ArchiveTest, ClassThatIsNotSerialisableIsRefused)
{
    // Asked for no class in particular, and then for this very class: in neither round can
    // badClass come from a mismatch with the request.
    for (const CRuntimeClass* requested : {(const CRuntimeClass*)nullptr, (const CRuntimeClass*)RUNTIME_CLASS(CTestCreatable)}) {
        // In MFC 0xFFFF is the schema of a class without IMPLEMENT_SERIAL, so the stored number
        // agrees with the class and cannot be the reason for the refusal.
        EXPECT_EQ(CArchiveException::badClass, LoadFailure(Bytes().cls(0xFFFF, "CTestCreatable"), [&](CArchive& ar) {
                      std::unique_ptr<CObject> ob(ar.ReadObject(requested));
                  }));
    }
}

TEST_F(ArchiveTest, CloseReportsAFailedWriteAndTheDestructorSwallowsIt)
{
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst);
        // Declared outside the inner block, so that the write count can be read after the archive
        // is gone.
        CFailingFile file(false);
        int cause = -1;
        {
            CArchive ar(&file, CArchive::store);
            // Four bytes do not fill the buffer, so nothing is written until Close or the
            // destructor.
            ar << (DWORD)1;
            if (closeFirst) {
                try {
                    ar.Close();
                } catch (CFileException* e) {
                    cause = e->m_cause;
                    e->Delete();
                }
            }
        }
        // Without Close the cause stays -1: the failure of the last write reaches nobody.
        EXPECT_EQ(closeFirst ? CFileException::diskFull : -1, cause);
        EXPECT_EQ(1, file.m_nWrites);  // the destructor does not write the lost buffer again
    }
}

TEST_F(ArchiveTest, DestructorSwallowsAnyFailureOfTheLastWrite)
{
    // With true the write throws std::bad_alloc, which is no MFC exception. A destructor that
    // caught only those would let it out and end the program.
    CFailingFile file(true);
    {
        CArchive ar(&file, CArchive::store);
        ar << (DWORD)1;
    }
    EXPECT_EQ(1, file.m_nWrites);
}

TEST_F(ArchiveTest, LinesLongerThanTheBuffer)
{
    const std::string longLine = Text(10000);
    std::vector<BYTE> got = Store([&](CArchive& ar) {
        ar.WriteString(longLine.c_str());
        // This call ends the first line and adds a short one, so the text is a long line, a short
        // one and a long one without a line end.
        ar.WriteString("\r\nshort\r\n");
        ar.WriteString(longLine.c_str());
    });
    m_file.WriteAll(got);
    CFile file(m_file.Path(), CFile::modeRead);
    // With a buffer of 128 bytes, a line of 10000 letters has to be put together from about 79
    // fills.
    CArchive ar(&file, CArchive::load, 128);
    CString line;
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(longLine, std::string(line));
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_STREQ("short", line);
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(longLine, std::string(line));
    EXPECT_FALSE(ar.ReadString(line));
}

// What could never be loaded again is refused when it is stored.
TEST_F(ArchiveTest, ClassNameTooLongToLoadIsRefusedOnStoring)
{
    CTestClassWithANameOfSixtyFourCharactersWhichLoadingCannotReadXY ob;
    // Makes sure the name is exactly one above the limit of 63, should the class be renamed.
    ASSERT_EQ(64u, strlen(ob.GetRuntimeClass()->m_lpszClassName));
    int cause = -1;
    try {
        // The exception leaves through Store, where the archive is destroyed on the way, so its
        // destructor must not throw as well.
        Store([&](CArchive& ar) { ar << &ob; });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::badClass, cause);
}

}  // namespace archive_test
