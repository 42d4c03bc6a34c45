/*
 * Exercises the linked list template through its string, object and pointer forms. The edit tests
 * compare the text that Join builds from a list with an expected text, and Join walks the links in
 * both directions, so a broken back link shows up there too. One test runs thousands of
 * pseudo-random edits against std::list as a model. The serialization tests pin exact bytes, load
 * them back, and cut or overstate the stream to see what a failed load leaves in the list.
 */
#include "mfc/List.h"
#include "mfc/ObList.h"
#include "mfc/PtrList.h"
#include "mfc/StringList.h"

#include "CollectionTestSupport.h"

#include <list>
#include <set>

namespace collection_test {
namespace {

// The list from head to tail; also checks that the walk from the tail gives the same in reverse.
std::string Join(const CStringList& list)
{
    std::string forward;
    // GetNext returns the element at pos and moves pos on, to null after the tail, so the loop has
    // no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        forward += (forward.empty() ? "" : ",") + std::string(list.GetNext(pos));
    std::string backward;
    INT_PTR nCount = 0;
    // Puts each element in front of the text so far, which restores head-to-tail order: "c", then
    // "b,c", then "a,b,c". The number of steps must equal the count the list keeps.
    for (POSITION pos = list.GetTailPosition(); pos != nullptr; ++nCount)
        backward = std::string(list.GetPrev(pos)) + (backward.empty() ? "" : ",") + backward;
    EXPECT_EQ(forward, backward) << "the links back do not match the links forward";
    EXPECT_EQ(list.GetCount(), nCount);
    return forward;
}

void Fill(CStringList& list, std::initializer_list<const char*> items)
{
    list.RemoveAll();
    for (const char* item : items)
        list.AddTail(item);
}

// Empties the list and deletes its objects, which must therefore be on the heap. One object can be
// in the list several times, as after loading a back reference, so the set sees to it that it is
// deleted once. Null elements are skipped.
void DeleteListItems(CObList& list)
{
    std::set<CObject*> distinct;
    while (!list.IsEmpty())
        if (CObject* pOb = list.RemoveHead())
            distinct.insert(pOb);
    for (CObject* pOb : distinct)
        delete pOb;
}

}  // namespace

// Runs one edit per case on a new list a,b,c. When a list is added to itself, the copying must
// stop at the element that was last at the start, or it would run on over its own additions.
// Adding the list's own head passes AddTail something that lives inside the list being changed.
TEST(CList, EditsLinkElementsInPlace)
{
    const struct {
        const char* name;
        std::function<void(CStringList&)> edit;
        const char* expected;
    } kCases[] = {
        {"AddHead", [](CStringList& l) { EXPECT_EQ(l.GetHeadPosition(), l.AddHead("x")); }, "x,a,b,c"},
        {"AddTail", [](CStringList& l) { EXPECT_EQ(l.GetTailPosition(), l.AddTail("x")); }, "a,b,c,x"},
        {"InsertBefore the head", [](CStringList& l) { l.InsertBefore(l.GetHeadPosition(), "x"); }, "x,a,b,c"},
        {"InsertBefore the middle", [](CStringList& l) { l.InsertBefore(l.Find("b"), "x"); }, "a,x,b,c"},
        {"InsertAfter the middle", [](CStringList& l) { l.InsertAfter(l.Find("b"), "x"); }, "a,b,x,c"},
        {"InsertAfter the tail", [](CStringList& l) { l.InsertAfter(l.GetTailPosition(), "x"); }, "a,b,c,x"},
        {"RemoveAt the head", [](CStringList& l) { l.RemoveAt(l.Find("a")); }, "b,c"},
        {"RemoveAt the middle", [](CStringList& l) { l.RemoveAt(l.Find("b")); }, "a,c"},
        {"RemoveAt the tail", [](CStringList& l) { l.RemoveAt(l.GetTailPosition()); }, "a,b"},
        {"RemoveHead", [](CStringList& l) { EXPECT_STREQ("a", l.RemoveHead()); }, "b,c"},
        {"RemoveTail", [](CStringList& l) { EXPECT_STREQ("c", l.RemoveTail()); }, "a,b"},
        {"SetAt", [](CStringList& l) { l.SetAt(l.FindIndex(1), "B"); }, "a,B,c"},
        {"GetAt, GetHead and GetTail give references",
         [](CStringList& l) {
             // The append has to reach the stored element, so "b" becomes "b!"; a returned copy
             // would leave the list as it was.
             l.GetAt(l.FindIndex(1)) += "!";
             l.GetHead() = "A";
             l.GetTail() = "C";
         },
         "A,b!,C"},
        {"AddHead a list",
         [](CStringList& l) {
             // This list is destroyed when the lambda ends, before Join runs, so the added
             // elements must not depend on its nodes.
             CStringList other;
             Fill(other, {"p", "q"});
             l.AddHead(&other);
         },
         "p,q,a,b,c"},
        {"AddTail a list",
         [](CStringList& l) {
             CStringList other;
             Fill(other, {"p", "q"});
             l.AddTail(&other);
         },
         "a,b,c,p,q"},
        {"AddHead itself", [](CStringList& l) { l.AddHead(&l); }, "a,b,c,a,b,c"},
        {"AddTail itself", [](CStringList& l) { l.AddTail(&l); }, "a,b,c,a,b,c"},
        {"AddTail its own element", [](CStringList& l) { l.AddTail(l.GetHead()); }, "a,b,c,a"},
        {"RemoveAll", [](CStringList& l) { l.RemoveAll(); }, ""},
        {"emptied one by one and used again",
         [](CStringList& l) {
             // Once the last element is gone, the next AddHead has to set the tail as well as the
             // head; Join's backward walk would show a stale tail.
             while (!l.IsEmpty())
                 l.RemoveTail();
             l.AddHead("n");
         },
         "n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CStringList list;
        Fill(list, {"a", "b", "c"});
        c.edit(list);
        EXPECT_EQ(c.expected, Join(list));
    }
}

TEST(CList, FindAndFindIndex)
{
    CStringList list;
    Fill(list, {"a", "b", "a"});
    POSITION first = list.Find("a");
    ASSERT_EQ(list.GetHeadPosition(), first);
    // The search starts behind the given position, so it finds the third element and not the first
    // one again. From the tail there is nothing left to search.
    POSITION second = list.Find("a", first);
    EXPECT_EQ(list.GetTailPosition(), second);
    EXPECT_EQ(nullptr, list.Find("a", second));
    EXPECT_EQ(nullptr, list.Find("A"));
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_STREQ("b", list.GetAt(list.FindIndex(1)));
    // Indexes count from 0, so 3 is one past the end of three elements and gives null, as a
    // negative index does.
    EXPECT_EQ(nullptr, list.FindIndex(3));
    EXPECT_EQ(nullptr, list.FindIndex(-1));

    CStringList empty;
    EXPECT_EQ(nullptr, empty.GetHeadPosition());
    EXPECT_EQ(nullptr, empty.GetTailPosition());
    EXPECT_EQ(nullptr, empty.Find(""));
    EXPECT_TRUE(empty.IsEmpty());
}

// Many edits across small node blocks, against the standard list.
TEST(CList, MatchesAModelOverManyEdits)
{
    CStringList list(3);
    std::list<std::string> model;
    UINT seed = 12345;
    // The seed is fixed, so a failure repeats on the next run. The arithmetic wraps modulo 2^32,
    // and the high half is used because the low bits of such a generator repeat in short cycles. n
    // must not be 0.
    auto next = [&seed](UINT n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string text = std::to_string(i);
        // An empty model takes index 0 without a draw, as next(0) would divide by zero. FindIndex
        // then gives null, and the cases that need a position do nothing.
        UINT index = model.empty() ? 0 : next((UINT)model.size());
        POSITION pos = list.FindIndex((INT_PTR)index);
        auto it = std::next(model.begin(), model.empty() ? 0 : index);
        // Of the six values, 0 to 3 add and 4 and 5 remove, so the list tends to grow during the
        // run.
        switch (next(6)) {
        case 0: list.AddHead(text.c_str()); model.push_front(text); break;
        case 1: list.AddTail(text.c_str()); model.push_back(text); break;
        case 2:
            if (pos != nullptr) {
                list.InsertAfter(pos, text.c_str());
                // std::list inserts in front of an iterator, so inserting behind "it" means
                // passing the one after it.
                model.insert(std::next(it), text);
            }
            break;
        case 3:
            if (pos != nullptr) {
                list.InsertBefore(pos, text.c_str());
                model.insert(it, text);
            }
            break;
        default:
            if (pos != nullptr) {
                list.RemoveAt(pos);
                model.erase(it);
            }
            break;
        }
    }
    std::string expected;
    for (const std::string& text : model)
        expected += (expected.empty() ? "" : ",") + text;
    EXPECT_EQ(expected, Join(list));
    // Two empty lists would also have compared equal, so the run must end with elements left.
    ASSERT_FALSE(model.empty());
}

TEST(CList, PointerListsFindByAddress)
{
    CCollectionItem one(1), two(2);
    CObList obs;
    obs.AddTail(&one);
    obs.AddTail(&two);
    obs.AddTail(&one);
    EXPECT_EQ(obs.GetHeadPosition(), obs.Find(&one));
    EXPECT_EQ(obs.GetTailPosition(), obs.Find(&one, obs.GetHeadPosition()));
    EXPECT_EQ(&two, obs.GetAt(obs.Find(&two)));

    int n = 0;
    CPtrList ptrs;
    ptrs.AddHead(&n);
    EXPECT_EQ(ptrs.GetHeadPosition(), ptrs.Find(&n));
    EXPECT_TRUE(StoreBytes(ptrs).empty());  // addresses are not stored
}

TEST(CListSerialize, StringListStoresHeadToTailAndLoadAppends)
{
    CStringList list;
    Fill(list, {"one", "two"});
    // A 16-bit count with the low byte first, then for each string a length byte and its
    // characters without a terminator.
    Bytes expected = {0x02, 0x00, 0x03, 'o', 'n', 'e', 0x03, 't', 'w', 'o'};
    EXPECT_EQ(expected, StoreBytes(list));

    CStringList back;
    Fill(back, {"zero"});
    LoadBytes(expected, back);
    EXPECT_EQ("zero,one,two", Join(back));
}

TEST(CListSerialize, ObListStoresObjectsHeadToTail)
{
    CCollectionItem one(1), two(2);
    CObList list;
    list.AddTail(&two);
    list.AddHead(&one);
    list.AddTail(&one);
    // The cast picks the overload for one object; a bare nullptr would fit the one that takes a
    // list just as well.
    list.AddTail((CObject*)nullptr);
    // Class 1, object 2 (one), class 1 with object 3 (two), a reference to object 2, a null.
    Bytes expected = Concat({{0x04, 0x00}, FirstItemTag(), {0x01, 0x00, 0x00, 0x00},  //
                             {0x01, 0x80, 0x02, 0x00, 0x00, 0x00}, {0x02, 0x00}, {0x00, 0x00}});
    EXPECT_EQ(expected, StoreBytes(list));

    CObList back;
    LoadBytes(expected, back);
    ASSERT_EQ(4, back.GetCount());
    POSITION pos = back.GetHeadPosition();
    CObject* pFirst = back.GetNext(pos);
    CObject* pSecond = back.GetNext(pos);
    // The third element is a reference in the stream, so it must come back as the same pointer and
    // not as an equal copy.
    EXPECT_EQ(pFirst, back.GetNext(pos));
    EXPECT_EQ(nullptr, back.GetNext(pos));
    EXPECT_EQ(1, ValueOf(pFirst));
    EXPECT_EQ(2, ValueOf(pSecond));
    DeleteListItems(back);
    // The two objects on the stack are still alive; the two loaded ones are gone, though three
    // elements pointed to them.
    EXPECT_EQ(2, CCollectionItem::s_nLive);
}

TEST(CListSerialize, EveryTruncationThrows)
{
    CStringList strings;
    Fill(strings, {"one", "", "three"});
    ExpectEveryCutFails<CStringList>(StoreBytes(strings));

    CCollectionItem one(1), two(2);
    CObList obs;
    obs.AddTail(&one);
    obs.AddTail(&two);
    // Adding the first object again puts a back reference at the end of the stream, so the cuts
    // reach that form too.
    obs.AddTail(&one);
    ExpectEveryCutFails<CObList>(StoreBytes(obs), DeleteListItems);
}

TEST(CListSerialize, HugeCountOfATruncatedStreamKeepsTheElementsRead)
{
    const Bytes kHuge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    CStringList strings;
    // The third string announces three characters but only one follows. The load must end with
    // endOfFile, and the two strings read before it stay in the list.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Concat({kHuge, {1, 'a', 2, 'b', 'c', 3, 'd'}}), strings));
    EXPECT_EQ("a,bc", Join(strings));

    CObList obs;
    // The second object has its class tag but only two of the four bytes of its value, so it must
    // not get into the list.
    EXPECT_EQ(CArchiveException::endOfFile,
              LoadCause(Concat({kHuge, FirstItemTag(), {5, 0, 0, 0}, {0x01, 0x80, 6, 0}}), obs));
    ASSERT_EQ(1, obs.GetCount());
    EXPECT_EQ(5, ValueOf(obs.GetHead()));
    DeleteListItems(obs);
    // Zero here means that the loading code itself freed the half-read object, since the list held
    // only the first one.
    EXPECT_EQ(0, CCollectionItem::s_nLive);
}

}  // namespace collection_test
