/*
 * Checks the MFC-style array classes from three sides: how the buffer grows and shrinks, how edits
 * move elements and treat bad arguments, and which bytes Serialize writes and reads back. Many
 * edit tests build a CStringArray holding a,b,c,d, run one lambda on it and compare the text Join
 * makes of the result. The serialization tests go through StoreBytes and LoadBytes of the support
 * header and compare with byte lists written by hand. Live counts in Tracked and CCollectionItem
 * reveal elements lost or destroyed twice, so tests that use them must leave the counts as they
 * found them.
 */
#include "mfc/Array.h"
#include "mfc/ByteArray.h"
#include "mfc/DWordArray.h"
#include "mfc/MemoryException.h"
#include "mfc/ObArray.h"
#include "mfc/PtrArray.h"
#include "mfc/StringArray.h"
#include "mfc/TypedPtrArray.h"
#include "mfc/UIntArray.h"
#include "mfc/WordArray.h"

#include "CollectionTestSupport.h"

#include <iterator>
#include <limits>
#include <set>
#include <string.h>

namespace collection_test {
namespace {

// Counts its live instances, so that tests see every element built and destroyed.
struct Tracked
{
    // Each constructor adds one and the destructor takes one away, so s_nLive is the number of
    // objects that exist now. A constructor added later must count as well, or the checks against
    // GetSize go wrong.
    Tracked() { ++s_nLive; }
    Tracked(int n) : nValue(n) { ++s_nLive; }
    Tracked(const Tracked& other) : nValue(other.nValue) { ++s_nLive; }
    // Assignment overwrites an object that is already counted, so it leaves s_nLive alone.
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() { --s_nLive; }

    int nValue = 0;
    static int s_nLive;
};
int Tracked::s_nLive = 0;

// Elements are passed by const reference, so handing one to Add or InsertAt creates no extra
// counted object at the call.
typedef CArray<Tracked, const Tracked&> CTrackedArray;

std::string Join(const CStringArray& a)
{
    // An empty element shows as nothing between its commas: "alpha" followed by two empty strings
    // gives "alpha,,". An empty array and an array of one empty string both give "", so tests that
    // care check the size as well.
    std::string text;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        text += (i > 0 ? "," : "") + std::string(a[i]);
    return text;
}

void Fill(CStringArray& a, std::initializer_list<const char*> items)
{
    // Empties the array first, so a second Fill replaces the contents instead of adding to them.
    a.RemoveAll();
    for (const char* item : items)
        a.Add(item);
}

void DeleteItems(CObArray& a)
{
    // A loaded array can hold the same object in several slots through back references. The set
    // keeps one pointer of each, so no object is deleted twice; null slots are skipped.
    std::set<CObject*> distinct;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != nullptr)
            distinct.insert(a[i]);
    for (CObject* pOb : distinct)
        delete pOb;
    // Drops the pointers, which now refer to deleted objects.
    a.RemoveAll();
}

// The step by which an array holding nSize elements grows when no step is set.
INT_PTR AutomaticStep(INT_PTR nSize)
{
    // Integer division: 40 gives 5, while 31 gives 3 and is raised to 4 below. From 8192 elements
    // on the step stays at 1024.
    INT_PTR nStep = nSize / 8;
    if (nStep < 4)
        nStep = 4;
    if (nStep > 1024)
        nStep = 1024;
    return nStep;
}

}  // namespace
}  // namespace collection_test

// Written as the value, 4 bytes each.
template <>
void SerializeElements<collection_test::Tracked>(CArchive& ar, collection_test::Tracked* pElements, INT_PTR nCount)
{
    // The array class calls this in both directions. It stands outside collection_test because it
    // specializes a global template, and it must be seen before the first use of Serialize on an
    // array of Tracked.
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i].nValue;
        else
            ar >> pElements[i].nValue;
    }
}

namespace collection_test {

// Adds 12000 elements one at a time and checks the capacity after every Add against AutomaticStep,
// and at chosen sizes against the table as well, so that a mistake shared by AutomaticStep and the
// array would still show.
TEST(CArrayGrowth, AutomaticStepIsAnEighthOfTheSizeBetweenFourAnd1024)
{
    // Derived by hand: empty grows by 4; below 32 elements size / 8 is under 4; 40 / 8 = 5.
    const struct { INT_PTR nAdded; INT_PTR nAlloc; } kPoints[] = {
        {1, 4}, {4, 4}, {5, 8}, {9, 12}, {33, 36}, {41, 45}, {46, 50}, {51, 56},
    };
    CArray<int, int> a;
    size_t nPoint = 0;
    INT_PTR nSteps1024 = 0;
    for (int i = 0; i < 12000; ++i) {
        INT_PTR nBefore = a.GetAllocSize();
        a.Add(i);
        INT_PTR nSize = a.GetSize();
        // With room left the capacity must not change. Otherwise it grows by the step of the size
        // before this Add: element 41 finds 40 of 40 slots used, so the capacity becomes 40 + 5 =
        // 45.
        ASSERT_EQ(nSize <= nBefore ? nBefore : nBefore + AutomaticStep(nSize - 1), a.GetAllocSize())
            << "after adding element " << nSize;
        if (a.GetAllocSize() - nBefore == 1024)
            ++nSteps1024;
        // One cursor walks the table, so its rows must be in ascending order of nAdded. The check
        // after the loop proves that no row was passed over.
        if (nPoint < std::size(kPoints) && kPoints[nPoint].nAdded == nSize) {
            EXPECT_EQ(kPoints[nPoint].nAlloc, a.GetAllocSize()) << "after adding element " << nSize;
            ++nPoint;
        }
    }
    EXPECT_EQ(std::size(kPoints), nPoint);
    EXPECT_EQ(4, nSteps1024);  // at elements 8255, 9279, 10303 and 11327
    // The values must have survived all the reallocations.
    for (int i = 0; i < 12000; ++i)
        ASSERT_EQ(i, a[i]);
}

TEST(CArrayGrowth, SetStepIsHonoured)
{
    for (INT_PTR nStep : {1, 3, 10, 2000}) {
        SCOPED_TRACE("step " + std::to_string(nStep));
        CArray<int, int> a;
        // Size 0 with a step sets the step for later growth without adding elements.
        a.SetSize(0, nStep);
        for (int i = 0; i < 50; ++i) {
            a.Add(i);
            // The capacity is the size rounded up to a multiple of the step: 4 elements with step
            // 3 give (4 + 2) / 3 * 3 = 6.
            ASSERT_EQ((a.GetSize() + nStep - 1) / nStep * nStep, a.GetAllocSize());
        }
    }
}

TEST(CArrayGrowth, SetSizeFreeExtraAndRemoveAllManageTheBuffer)
{
    CArray<int, int> a;
    a.SetSize(100);
    EXPECT_EQ(100, a.GetAllocSize());  // a jump past one step takes exactly what is asked
    a.SetSize(102);
    EXPECT_EQ(112, a.GetAllocSize());  // 100 + 100 / 8
    a.SetSize(5);
    EXPECT_EQ(112, a.GetAllocSize());  // shrinking keeps the buffer
    a.FreeExtra();
    EXPECT_EQ(5, a.GetAllocSize());
    // Setting the size to 0 gives the buffer back, unlike the shrink to 5 above, which kept all
    // 112 slots.
    a.SetSize(0, 0);
    EXPECT_EQ(0, a.GetAllocSize());
    EXPECT_EQ(nullptr, a.GetData());
    // The step of 7 shows in the capacity after a single Add, where the automatic step would give
    // 4.
    a.SetSize(0, 7);
    a.Add(1);
    EXPECT_EQ(7, a.GetAllocSize());
    a.SetSize(0, 0);  // back to the automatic step
    a.Add(1);
    EXPECT_EQ(4, a.GetAllocSize());
}

TEST(CArray, GrowingAndShrinkingBuildsFreshValues)
{
    CArray<int, int> numbers;
    numbers.Add(7);
    numbers.Add(8);
    // Shrinks and grows within the same buffer, where the old 8 may still lie in memory. The slots
    // regained must be built anew.
    numbers.SetSize(1);
    numbers.SetSize(3);
    EXPECT_EQ(7, numbers[0]);
    EXPECT_EQ(0, numbers[1]);  // not the old 8
    EXPECT_EQ(0, numbers[2]);

    CStringArray strings;
    Fill(strings, {"alpha", "beta", "gamma"});
    strings.SetSize(1);
    strings.SetSize(3);
    EXPECT_EQ("alpha,,", Join(strings));
}

TEST(CArray, ElementsAreBuiltAndDestroyedExactlyOnce)
{
    // The counts below are compared with absolute numbers, so no Tracked may be left over from an
    // earlier test.
    ASSERT_EQ(0, Tracked::s_nLive);
    {
        CTrackedArray a;
        // Temporaries passed to Add and InsertAt are gone by the time this runs, so the live
        // objects are just the elements. Built objects in spare capacity would make the count too
        // high, and skipped destructors would as well.
        auto check = [&a](const char* step) { EXPECT_EQ(a.GetSize(), Tracked::s_nLive) << step; };
        for (int i = 0; i < 40; ++i)
            a.Add(Tracked(i));
        check("Add with reallocations");
        a.SetSize(10);
        check("SetSize down");
        a.SetSize(25);
        check("SetSize up");
        // Five copies at index 3 take the size from 25 to 30; removing 12 below leaves 18.
        a.InsertAt(3, Tracked(99), 5);
        check("InsertAt");
        a.RemoveAt(0, 12);
        check("RemoveAt");
        a.FreeExtra();
        check("FreeExtra");
        CTrackedArray other;
        other.Add(Tracked(1));
        a.InsertAt(2, &other);
        // The source is the array itself, so its elements must still be readable while it grows:
        // 19 elements become 38. The 1 added in the check is the element of other.
        a.Append(a);
        EXPECT_EQ(a.GetSize() + 1, Tracked::s_nLive) << "InsertAt array and Append";
        // Copy replaces all 38 elements by the one of other, which leaves one live object in each
        // array.
        a.Copy(other);
        EXPECT_EQ(2, Tracked::s_nLive) << "Copy";
    }
    // Both arrays have gone out of scope, so their destructors must have destroyed what was left.
    EXPECT_EQ(0, Tracked::s_nLive);
}

TEST(CArray, EditsMoveElementsIntoPlace)
{
    // Each edit starts from a,b,c,d with a size of 4. Inserting at 6 therefore has to fill slots 4
    // and 5 with empty strings, and inserting the array into itself at 1 must use the old four
    // elements, not the half-shifted ones.
    const struct {
        const char* name;
        std::function<void(CStringArray&)> edit;
        const char* expected;
    } kCases[] = {
        {"InsertAt one", [](CStringArray& a) { a.InsertAt(1, "x"); }, "a,x,b,c,d"},
        {"InsertAt two", [](CStringArray& a) { a.InsertAt(1, "x", 2); }, "a,x,x,b,c,d"},
        {"InsertAt at the end", [](CStringArray& a) { a.InsertAt(4, "e"); }, "a,b,c,d,e"},
        {"InsertAt past the end", [](CStringArray& a) { a.InsertAt(6, "z"); }, "a,b,c,d,,,z"},
        {"InsertAt an array",
         [](CStringArray& a) {
             CStringArray other;
             Fill(other, {"p", "q"});
             a.InsertAt(2, &other);
         },
         "a,b,p,q,c,d"},
        {"InsertAt itself", [](CStringArray& a) { a.InsertAt(1, &a); }, "a,a,b,c,d,b,c,d"},
        {"InsertAt its own element into a full buffer",
         [](CStringArray& a) {
             // Cuts the capacity to the 4 elements in use, so the insert has to move to a new
             // buffer. The argument names an element of the old one, and its value must still
             // arrive.
             a.FreeExtra();
             a.InsertAt(0, a[3]);
         },
         "d,a,b,c,d"},
        {"RemoveAt first", [](CStringArray& a) { a.RemoveAt(0); }, "b,c,d"},
        {"RemoveAt middle two", [](CStringArray& a) { a.RemoveAt(1, 2); }, "a,d"},
        {"RemoveAt last", [](CStringArray& a) { a.RemoveAt(3); }, "a,b,c"},
        {"RemoveAt all", [](CStringArray& a) { a.RemoveAt(0, 4); }, ""},
        {"Add its own element into a full buffer",
         [](CStringArray& a) {
             a.FreeExtra();
             // Add returns the index of the new element, here the old size. Append in the row
             // below likewise returns where the appended part starts.
             EXPECT_EQ(4, a.Add(a[0]));
         },
         "a,b,c,d,a"},
        {"Append itself", [](CStringArray& a) { EXPECT_EQ(4, a.Append(a)); }, "a,b,c,d,a,b,c,d"},
        {"SetAtGrow", [](CStringArray& a) { a.SetAtGrow(5, "f"); }, "a,b,c,d,,f"},
        {"SetAt and ElementAt",
         [](CStringArray& a) {
             a.SetAt(0, "A");
             // ElementAt gives a reference, so += changes the stored string in place and "b"
             // becomes "bB".
             a.ElementAt(1) += "B";
             a[2] = "C";
         },
         "A,bB,C,d"},
        {"Copy",
         [](CStringArray& a) {
             CStringArray other;
             Fill(other, {"p", "q"});
             a.Copy(other);
         },
         "p,q"},
        {"Copy itself", [](CStringArray& a) { a.Copy(a); }, "a,b,c,d"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CStringArray a;
        Fill(a, {"a", "b", "c", "d"});
        c.edit(a);
        EXPECT_EQ(c.expected, Join(a));
        // The upper bound is the last valid index, which makes it -1 for the row that removes
        // everything.
        EXPECT_EQ(a.GetSize() - 1, a.GetUpperBound());
    }
}

// A bad index or count must neither touch memory outside the buffer nor lose what the array
// holds; a size no array could reach is refused as out of memory.
TEST(CArray, BadIndexesAndImpossibleSizesLeaveTheArrayAsItWas)
{
    // Adding anything to this value overflows: index kLargest needs kLargest + 1 elements, and a
    // range of kLargest starting at 1 ends past the type. A plain comparison of index + count with
    // the size could wrap to a negative number and pass. It is static so that the lambdas can use
    // it without a capture.
    static const INT_PTR kLargest = std::numeric_limits<INT_PTR>::max();
    const struct {
        const char* name;
        std::function<void(CStringArray&)> edit;
        // True where the edit must throw CMemoryException. The other rows must return without one
        // and do nothing, not even the valid part: RemoveAt(3, 2) keeps element 3.
        bool bOutOfMemory;
    } kCases[] = {
        {"SetAtGrow at the largest index", [](CStringArray& a) { a.SetAtGrow(kLargest, "x"); }, true},
        {"InsertAt so many that the size overflows", [](CStringArray& a) { a.InsertAt(2, "x", kLargest); }, true},
        {"InsertAt at the largest index", [](CStringArray& a) { a.InsertAt(kLargest, "x"); }, true},
        {"InsertAt an array at the largest index",
         [](CStringArray& a) {
             CStringArray other;
             Fill(other, {"p", "q"});
             a.InsertAt(kLargest, &other);
         },
         true},
        {"SetAtGrow before the start", [](CStringArray& a) { a.SetAtGrow(-1, "x"); }, false},
        {"InsertAt before the start", [](CStringArray& a) { a.InsertAt(-1, "x"); }, false},
        {"InsertAt an array before the start",
         [](CStringArray& a) {
             CStringArray other;
             Fill(other, {"p"});
             a.InsertAt(-1, &other);
         },
         false},
        {"InsertAt a negative count", [](CStringArray& a) { a.InsertAt(1, "x", -1); }, false},
        {"RemoveAt so many that the end overflows", [](CStringArray& a) { a.RemoveAt(1, kLargest); }, false},
        {"RemoveAt before the start", [](CStringArray& a) { a.RemoveAt(-1, 2); }, false},
        {"RemoveAt past the end", [](CStringArray& a) { a.RemoveAt(3, 2); }, false},
        {"SetSize below zero", [](CStringArray& a) { a.SetSize(-1); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CStringArray a;
        Fill(a, {"a", "b", "c", "d"});
        bool bOutOfMemory = false;
        // The exception is caught by pointer and released with Delete. The contents are compared
        // after both outcomes, so a throw halfway through an edit would show as a changed array.
        try {
            c.edit(a);
        } catch (CMemoryException* e) {
            e->Delete();
            bOutOfMemory = true;
        }
        EXPECT_EQ(c.bOutOfMemory, bOutOfMemory);
        EXPECT_EQ("a,b,c,d", Join(a));
    }
}

TEST(CTypedPtrArray, GivesTypedElementsOfEitherBase)
{
    // These objects live on the stack while the arrays hold plain pointers to them, so the arrays
    // must not delete what they contain.
    CCollectionItem one(1), two(2);
    CTypedPtrArray<CObArray, CCollectionItem*> obs;
    obs.Add(&one);
    obs.InsertAt(0, &two);
    // Index 3 is one past the next free slot, so slot 2 is filled with null. The array is now two,
    // one, null, one.
    obs.SetAtGrow(3, &one);
    EXPECT_EQ(2, obs[0]->m_nValue);
    EXPECT_EQ(1, obs.GetAt(1)->m_nValue);
    EXPECT_EQ(nullptr, obs[2]);
    obs.ElementAt(2) = &two;
    EXPECT_EQ(&two, obs.GetAt(2));
    CTypedPtrArray<CObArray, CCollectionItem*> copy;
    copy.Copy(obs);
    // The copy holds the four pointers twice, so index 6 is obs[2], which was set to two above.
    copy.Append(obs);
    EXPECT_EQ(8, copy.GetSize());
    EXPECT_EQ(2, copy[6]->m_nValue);
    // The four pointers go in at index 1, so copy[2] is obs[1], which is one.
    copy.InsertAt(1, &obs);
    EXPECT_EQ(12, copy.GetSize());
    EXPECT_EQ(&one, copy[2]);

    CTypedPtrArray<CPtrArray, int*> ptrs;
    int values[2] = {5, 6};
    ptrs.Add(&values[1]);
    ptrs.InsertAt(0, &values[0]);
    EXPECT_EQ(5, *ptrs[0]);
    EXPECT_EQ(6, *ptrs.GetAt(1));
}

TEST(CArraySerialize, RawArraysStoreTheCountAndTheBytes)
{
    CByteArray bytes;
    for (BYTE b : {0x01, 0x80, 0xFF})
        bytes.Add(b);
    // The count comes first as a 16-bit word with its low byte first, then the elements without
    // padding. Words and double words are stored low byte first too, so 0x1234 becomes 34 12.
    EXPECT_EQ(Bytes({0x03, 0x00, 0x01, 0x80, 0xFF}), StoreBytes(bytes));

    CWordArray words;
    words.Add(0x1234);
    words.Add(0xFFFE);
    EXPECT_EQ(Bytes({0x02, 0x00, 0x34, 0x12, 0xFE, 0xFF}), StoreBytes(words));

    CDWordArray dwords;
    dwords.Add(0x12345678);
    dwords.Add(1);
    EXPECT_EQ(Bytes({0x02, 0x00, 0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00}), StoreBytes(dwords));

    // Loading replaces what was there.
    CByteArray bytesBack;
    bytesBack.Add(9);
    LoadBytes(StoreBytes(bytes), bytesBack);
    ASSERT_EQ(3, bytesBack.GetSize());
    EXPECT_EQ(0x80, bytesBack[1]);
    CWordArray wordsBack;
    LoadBytes(StoreBytes(words), wordsBack);
    ASSERT_EQ(2, wordsBack.GetSize());
    EXPECT_EQ(0xFFFE, wordsBack[1]);
    CDWordArray dwordsBack;
    LoadBytes(StoreBytes(dwords), dwordsBack);
    ASSERT_EQ(2, dwordsBack.GetSize());
    EXPECT_EQ(0x12345678u, dwordsBack[0]);
}

TEST(CArraySerialize, LargeCountsTakeADword)
{
    // A count up to 0xFFFE fits in the leading word. 0xFFFF there marks a 32-bit count that
    // follows, so a count of exactly 0xFFFF needs the long form as well: FF FF, then FF FF 00 00.
    const struct { DWORD nCount; Bytes header; } kCases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("count " + std::to_string(c.nCount));
        CByteArray a;
        CDWordArray d;
        for (DWORD i = 0; i < c.nCount; ++i) {
            // The pattern changes from element to element, so bytes that are shifted or read twice
            // make the comparison fail.
            a.Add((BYTE)(i * 7));
            d.Add(i * 0x01010101u);
        }
        Bytes stored = StoreBytes(a);
        ASSERT_EQ(c.header.size() + c.nCount, stored.size());
        EXPECT_TRUE(std::equal(c.header.begin(), c.header.end(), stored.begin()));
        CByteArray back;
        LoadBytes(stored, back);
        ASSERT_EQ((INT_PTR)c.nCount, back.GetSize());
        // An empty array may have no buffer, and memcmp must not be given a null pointer, so the
        // count is tested first.
        EXPECT_TRUE(c.nCount == 0 || memcmp(a.GetData(), back.GetData(), c.nCount) == 0);

        // Read in several pieces.
        CDWordArray dBack;
        LoadBytes(StoreBytes(d), dBack);
        ASSERT_EQ((INT_PTR)c.nCount, dBack.GetSize());
        EXPECT_TRUE(c.nCount == 0 || memcmp(d.GetData(), dBack.GetData(), c.nCount * 4) == 0);
    }
}

TEST(CArraySerialize, StringArrayStoresCountedStrings)
{
    CStringArray a;
    Fill(a, {"", "ab"});
    a.Add(CString('x', 255));
    // A length below 255 takes one byte. 255 is the marker for a longer form, so a string of 255
    // characters starts with FF and then its length as a word, FF 00.
    Bytes expected = Concat({{0x03, 0x00, 0x00, 0x02, 'a', 'b', 0xFF, 0xFF, 0x00}, Bytes(255, 'x')});
    EXPECT_EQ(expected, StoreBytes(a));

    CStringArray back;
    Fill(back, {"old"});
    LoadBytes(expected, back);
    ASSERT_EQ(3, back.GetSize());
    // The text starts with a comma because the first string is empty. The "old" put in before
    // loading must be gone.
    EXPECT_EQ(",ab," + std::string(255, 'x'), Join(back));
}

TEST(CArraySerialize, ObArrayStoresObjectsWithClassTagsAndBackReferences)
{
    CCollectionItem seven(7), nine(9);
    CObArray a;
    a.Add(&seven);
    a.Add(nullptr);
    a.Add(&seven);
    a.Add(&nine);
    // Class 1, object 2 (seven), a null, a reference to object 2, class 1 again with object 3.
    Bytes expected = Concat({{0x04, 0x00}, FirstItemTag(), {0x07, 0x00, 0x00, 0x00},  //
                             {0x00, 0x00}, {0x02, 0x00}, {0x01, 0x80, 0x09, 0x00, 0x00, 0x00}});
    EXPECT_EQ(expected, StoreBytes(a));

    CObArray back;
    LoadBytes(expected, back);
    ASSERT_EQ(4, back.GetSize());
    EXPECT_EQ(nullptr, back[1]);
    // The repeated object must come back as the same pointer, not as a second copy. DeleteItems
    // below depends on this and deletes it once.
    EXPECT_EQ(back[0], back[2]);
    EXPECT_TRUE(back[0]->IsKindOf(RUNTIME_CLASS(CCollectionItem)));
    EXPECT_EQ(7, ValueOf(back[0]));
    EXPECT_EQ(9, ValueOf(back[3]));
    DeleteItems(back);
    // Leaves just seven and nine, which are on the stack.
    EXPECT_EQ(2, CCollectionItem::s_nLive);
}

TEST(CArraySerialize, PointerArraysAreNotStored)
{
    int n = 0;
    CPtrArray ptrs;
    ptrs.Add(&n);
    // Not even a count is written; the archive stays empty.
    EXPECT_TRUE(StoreBytes(ptrs).empty());
    CUIntArray uints;
    uints.Add(5);
    EXPECT_TRUE(StoreBytes(uints).empty());
}

TEST(CArraySerialize, EveryTruncationThrows)
{
    CByteArray bytes;
    for (BYTE b : {1, 2, 3})
        bytes.Add(b);
    ExpectEveryCutFails<CByteArray>(StoreBytes(bytes));

    CWordArray words;
    // 0x10000 words need the 6-byte header, so the stream is 0x20006 bytes long.
    for (int i = 0; i < 0x10000; ++i)
        words.Add((WORD)i);
    Bytes stored = StoreBytes(words);
    // Cuts inside the first header word, the 32-bit count, the first element, the middle of the
    // data, and one byte before the end. Loading all prefixes of a stream this long would take too
    // many temporary files.
    for (size_t cut : {1, 5, 7, 0x10000, 0x20005}) {
        CWordArray back;
        EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Bytes(stored.begin(), stored.begin() + cut), back));
    }

    CStringArray strings;
    Fill(strings, {"one", "", "three"});
    // A length of 300 uses the longer length form, so cuts inside that are covered too.
    strings.Add(CString('z', 300));
    ExpectEveryCutFails<CStringArray>(StoreBytes(strings));

    CTrackedArray tracked;
    for (int i = 0; i < 3; ++i)
        tracked.Add(Tracked(i));
    // The 3 are the elements of tracked. Whatever a failed load leaves in the container must be
    // matched exactly by live objects.
    ExpectEveryCutFails<CTrackedArray>(StoreBytes(tracked),
                                       [](CTrackedArray& a) { EXPECT_EQ(a.GetSize() + 3, Tracked::s_nLive); });

    CCollectionItem one(1), two(2);
    CObArray obs;
    obs.Add(&one);
    obs.Add(&two);
    // The repeated object puts a back reference into the stream, so cuts after it leave one
    // pointer in two slots for DeleteItems.
    obs.Add(&one);
    ExpectEveryCutFails<CObArray>(StoreBytes(obs), DeleteItems);
}

TEST(CArraySerialize, HugeCountOfATruncatedStreamAllocatesOnlyWhatArrives)
{
    // The marker for a 32-bit count, followed by the largest such count. Reserving memory for it
    // up front would ask for gigabytes.
    const Bytes kHuge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // 64 KB of elements at most before the data runs out.
    const INT_PTR kBound = 0x10000;

    CByteArray bytes;
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Concat({kHuge, {1, 2, 3}}), bytes));
    EXPECT_LE(bytes.GetAllocSize(), kBound);

    CDWordArray dwords;
    // One whole double word and half of a second. The limit is in elements, so it is a quarter of
    // the byte limit.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Concat({kHuge, {1, 0, 0, 0, 2, 0}}), dwords));
    EXPECT_LE(dwords.GetAllocSize(), kBound / 4);

    CStringArray strings;
    // The third string announces three characters but brings one, so it must not be added.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Concat({kHuge, {1, 'a', 2, 'b', 'c', 3, 'd'}}), strings));
    EXPECT_EQ("a,bc", Join(strings));  // the strings read completely stay
    EXPECT_LE(strings.GetAllocSize(), kBound);

    CObArray obs;
    EXPECT_EQ(CArchiveException::endOfFile,
              LoadCause(Concat({kHuge, FirstItemTag(), {5, 0, 0, 0}, {0x02, 0x00}, {0x01, 0x80, 6, 0}}), obs));
    ASSERT_EQ(2, obs.GetSize());  // the objects read stay for the caller to delete
    EXPECT_EQ(obs[0], obs[1]);
    EXPECT_EQ(5, ValueOf(obs[0]));
    // The third object had its class tag but just two of its four value bytes. It was destroyed
    // during the failed load, which leaves the one object that both slots share.
    EXPECT_EQ(1, CCollectionItem::s_nLive);
    DeleteItems(obs);
    EXPECT_EQ(0, CCollectionItem::s_nLive);
}

}  // namespace collection_test
