/*
 * Checks sorting, ownership and loading of COwnedObArray, an array of CObject pointers that
 * deletes its elements unless told not to. CCountedItem raises a static count when constructed and
 * lowers it when destroyed, so comparing the count before and after shows what the array deleted.
 * The tests compare with a count taken at their start, not with zero. The loading tests write an
 * array to a temporary file and read it back through a CArchive.
 */
#include "foundation/OwnedObArray.h"

#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/testkit/AllocationTracker.h"
#include "mfc/tests/TempFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace owned_array_test {

// Counts its live instances, so that tests see what was deleted.
class CCountedItem : public CObject
{
    DECLARE_SERIAL(CCountedItem)
public:
    // The default value lets this serve as the constructor without arguments that DECLARE_SERIAL
    // needs to create an object while loading.
    explicit CCountedItem(int nValue = 0) : m_nValue(nValue) { ++s_nLive; }
    ~CCountedItem() override { --s_nLive; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue;
        else
            ar >> m_nValue;
    }

    int m_nValue;
    static int s_nLive;
};

IMPLEMENT_SERIAL(CCountedItem, CObject, 1)
int CCountedItem::s_nLive = 0;

}  // namespace owned_array_test

using owned_array_test::CCountedItem;

namespace {

int ValueAt(const COwnedObArray& array, INT_PTR i)
{
    return static_cast<const CCountedItem*>(array.GetAt(i))->m_nValue;
}

std::vector<int> Values(const COwnedObArray& array)
{
    std::vector<int> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        values.push_back(ValueAt(array, i));
    return values;
}

void Fill(COwnedObArray& array, const std::vector<int>& values)
{
    for (int value : values)
        array.Add(new CCountedItem(value));
}

int Ascending(CObject* pFirst, CObject* pSecond, LPARAM lSign)
{
    // A positive result puts the first element behind the second. For 3 and 1 the difference is 2,
    // and a sign of -1 makes it -2, which turns the order round.
    return (int)lSign * (static_cast<CCountedItem*>(pFirst)->m_nValue - static_cast<CCountedItem*>(pSecond)->m_nValue);
}

}  // namespace

TEST(COwnedObArray, SortByTheCompareFunction)
{
    struct Case
    {
        std::vector<int> values;
        LPARAM lSign;
        std::vector<int> sorted;
    };
    const Case cases[] = {
        {{3, 1, 2}, 1, {1, 2, 3}},
        {{3, 1, 2}, -1, {3, 2, 1}},
        {{}, 1, {}},
        {{7}, 1, {7}},
        {{5, 5, 1, 5, 0}, 1, {0, 1, 5, 5, 5}},
        {{14, 2, 9, 40, 13, 1, 0, -3, 27, 8, 8, 100, 41, 6, 5, 4}, 1,
         {-3, 0, 1, 2, 4, 5, 6, 8, 8, 9, 13, 14, 27, 40, 41, 100}},
    };
    for (const Case& c : cases) {
        COwnedObArray array;
        Fill(array, c.values);
        array.SetCompare(Ascending, c.lSign);
        array.Sort();
        EXPECT_EQ(c.sorted, Values(array));
    }

    COwnedObArray unsorted;
    Fill(unsorted, {3, 1, 2});
    // With no compare function set, Sort leaves the order as it is.
    unsorted.Sort();
    EXPECT_EQ(std::vector<int>({3, 1, 2}), Values(unsorted));
}

TEST(COwnedObArray, RemovingDeletesTheElements)
{
    int nLiveBefore = CCountedItem::s_nLive;
    {
        COwnedObArray array;
        Fill(array, {0, 1, 2, 3, 4, 5});
        array.RemoveAt(1, 2);
        EXPECT_EQ(std::vector<int>({0, 3, 4, 5}), Values(array));
        EXPECT_EQ(nLiveBefore + 4, CCountedItem::s_nLive);
        array.RemoveAt(3);
        // Index 2 exists, but five elements from there do not, so the whole call is ignored and
        // the 4 at that index stays.
        array.RemoveAt(2, 5);   // past the end: nothing happens
        array.RemoveAt(-1);
        EXPECT_EQ(std::vector<int>({0, 3, 4}), Values(array));
        EXPECT_EQ(nLiveBefore + 3, CCountedItem::s_nLive);
        array.RemoveAll();
        EXPECT_EQ(0, array.GetSize());
        EXPECT_EQ(nLiveBefore, CCountedItem::s_nLive);
        Fill(array, {9, 9});
    }
    EXPECT_EQ(nLiveBefore, CCountedItem::s_nLive);   // the destructor deleted the last two
}

TEST(COwnedObArray, WithoutOwnershipNothingIsDeleted)
{
    CCountedItem first(1), second(2);
    int nLive = CCountedItem::s_nLive;
    {
        COwnedObArray array;
        // Needed before the array could delete anything: the items live on the stack, and one of
        // them is added twice. It also has to hold for the destructor, which still finds one
        // element.
        array.SetOwnership(FALSE);
        array.Add(&first);
        array.Add(&second);
        array.Add(&first);
        array.RemoveAt(0);
        array.RemoveAll();
        array.Add(&second);
    }
    EXPECT_EQ(nLive, CCountedItem::s_nLive);
}

TEST(COwnedObArray, LoadingReplacesAndDeletesTheOldElements)
{
    int nLiveBefore = CCountedItem::s_nLive;
    TempFile temp;
    {
        COwnedObArray stored;
        Fill(stored, {4, 5});
        CFile file(temp.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // Close writes out what the archive still buffers; the end of the block then closes the
        // file before it is opened for reading.
        ar.Close();
    }
    {
        COwnedObArray loaded;
        Fill(loaded, {1, 2, 3});
        CFile file(temp.Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        EXPECT_EQ(std::vector<int>({4, 5}), Values(loaded));
        // The two items of the stored array are gone by now, so only the two loaded ones count;
        // the three old ones must have been deleted.
        EXPECT_EQ(nLiveBefore + 2, CCountedItem::s_nLive);
    }
    EXPECT_EQ(nLiveBefore, CCountedItem::s_nLive);
}

TEST(COwnedObArray, LoadingAnElementNamedTwiceIsRefusedAndKeepsTheElementsHeld)
{
    TempFile temp;
    CCountedItem first(4);
    {
        // A CObArray does not delete its elements, so it can hold the stack item twice. The
        // archive stores the second one as a reference to the first, and loading would give the
        // same pointer twice, which an owning array would delete twice.
        CObArray stored;   // refers to one element twice, as a crafted file may
        stored.Add(&first);
        stored.Add(&first);
        CFile file(temp.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        ar.Close();
    }
    COwnedObArray loaded;
    Fill(loaded, {1, 2});
    // Counts the stack item and the two held ones. The same number after the refusal means that
    // the element already read was deleted again.
    int nLive = CCountedItem::s_nLive;
    int nCause = -1;
    {
        AllocationScope scope;
        CFile file(temp.Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        try {
            loaded.Serialize(ar);
        } catch (CArchiveException* e) {
            nCause = e->m_cause;
            e->Delete();
        }
        // Checked after the load has failed: clearing up must not have deleted an element twice.
        EXPECT_EQ(0u, scope.BadDeletes());
    }
    EXPECT_EQ(CArchiveException::badIndex, nCause);
    EXPECT_EQ(std::vector<int>({1, 2}), Values(loaded));
    EXPECT_EQ(nLive, CCountedItem::s_nLive);
}
