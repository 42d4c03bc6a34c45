/*
 * Checks the hash map template through string, integer and pointer keys. The order in which a map
 * is walked matters because pairs are stored in that order, so ReferenceHash and ExpectedWalk work
 * it out without the class and the tests compare it with what WalkKeys reports. Further tests
 * cover lookup and removal, and the optional hash index, which must not change any result. The
 * serialization tests pin exact bytes, load them into empty and filled maps, and feed in streams
 * that end too soon.
 */
#include "mfc/Map.h"
#include "mfc/MapPtrToPtr.h"
#include "mfc/MapStringToOb.h"
#include "mfc/MapStringToPtr.h"
#include "mfc/MapStringToString.h"

#include "CollectionTestSupport.h"

#include <map>
#include <set>
#include <stdint.h>

namespace collection_test {
namespace {

// This map and the next differ only in how a key is passed, as LPCSTR or as const CString&. Both
// ways must hash the same text alike, or the same keys would be walked in different orders.
typedef CMap<CString, LPCSTR, int, int> CMapStringToInt;
typedef CMap<CString, const CString&, int, int> CMapCStringToInt;
typedef CMap<int, int, int, int> CMapIntToInt;

// The stored maps' string hash, written out independently of the class: every byte is a signed
// char, so bytes from 0x80 on count as negative numbers.
uint32_t ReferenceHash(const std::string& key)
{
    uint32_t h = 0;
    for (unsigned char c : key) {
        // Byte 0xE9 counts as 233 - 256 = -23. The cast to uint32_t lets the sum wrap modulo 2^32,
        // which amounts to subtracting 23. Reading the key as unsigned char first keeps the result
        // independent of whether plain char is signed.
        int32_t value = c < 0x80 ? c : c - 0x100;
        h = h * 33u + (uint32_t)value;
    }
    return h;
}

// The wrong hash on purpose, with 0xE9 counted as 233. It serves only to show that the test keys
// can tell the two apart.
uint32_t UnsignedHash(const std::string& key)
{
    uint32_t h = 0;
    for (unsigned char c : key)
        h = h * 33u + c;
    return h;
}

// The walk a map must give after its keys were added in this order: buckets in order, each
// chain newest first.
template <class KEY>
std::vector<KEY> ExpectedWalk(const std::vector<KEY>& insertionOrder, uint32_t nTableSize,
                              std::function<uint32_t(const KEY&)> hash)
{
    // Goes through all keys backwards once per bucket, because a new key is put at the head of its
    // chain. With 17 buckets "a" and then "r" both fall into bucket 12 and are walked as "r", "a".
    // Callers must name KEY themselves, since it can't be deduced from a lambda passed as a
    // std::function.
    std::vector<KEY> walk;
    for (uint32_t nBucket = 0; nBucket < nTableSize; ++nBucket)
        for (auto it = insertionOrder.rbegin(); it != insertionOrder.rend(); ++it)
            if (hash(*it) % nTableSize == nBucket)
                walk.push_back(*it);
    return walk;
}

template <class ARG_KEY, class VALUE, class ARG_VALUE>
std::vector<std::string> WalkKeys(const CMap<CString, ARG_KEY, VALUE, ARG_VALUE>& map)
{
    std::vector<std::string> keys;
    CString key;
    VALUE value{};
    // GetNextAssoc fills in key and value and moves pos on, to null after the last pair. The
    // number of pairs walked must then match the map's own count.
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back((LPCSTR)key);
    }
    EXPECT_EQ(map.GetCount(), (INT_PTR)keys.size());
    return keys;
}

// Deletes the objects a map points to, which must be on the heap, and empties it. Several keys may
// share one object, so the pointers are first gathered in a set and each is deleted once.
void DeleteValues(CMapStringToOb& map)
{
    std::set<CObject*> distinct;
    CString key;
    CObject* pOb;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, pOb);
        if (pOb != nullptr)
            distinct.insert(pOb);
    }
    for (CObject* p : distinct)
        delete p;
    map.RemoveAll();
}

// The order of this list matters, as it decides the order within a chain. With 17 buckets "beta",
// "gamma", "upsilon" and "cyan" fall into bucket 1 and are walked in reverse; "alpha", "theta" and
// "caf\xe9" share bucket 9. The empty key hashes to 0. Changing a key can break the counts and
// chain positions that the tests below rely on.
const std::vector<std::string> kKeys = {
    "alpha", "beta", "gamma", "theta", "caf\xe9", "upsilon", "pi", "tau", "cyan", "psi", "sigma", "omega", "",
};

}  // namespace

TEST(CMapOrder, KeyChoiceCoversCollisionsAndSignedBytes)
{
    // Guards the keys of the order tests: chains of several keys, and a key whose bucket
    // depends on the sign of its byte 0xE9.
    std::map<uint32_t, int> buckets;
    for (const std::string& key : kKeys)
        ++buckets[ReferenceHash(key) % 17];
    EXPECT_EQ(4, buckets[ReferenceHash("beta") % 17]);
    EXPECT_EQ(3, buckets[ReferenceHash("caf\xe9") % 17]);
    // With the signed byte the key falls into bucket 9, with the unsigned one into bucket 10.
    EXPECT_NE(ReferenceHash("caf\xe9") % 17, UnsignedHash("caf\xe9") % 17);
}

TEST(CMapOrder, StringKeysWalkBucketsInOrderNewestFirst)
{
    // A table of 1 puts all keys into one chain, so the walk is the exact reverse of the order of
    // adding.
    for (UINT nTableSize : {17u, 7u, 1u, 101u}) {
        SCOPED_TRACE("table size " + std::to_string(nTableSize));
        std::vector<std::string> expected =
            ExpectedWalk<std::string>(kKeys, nTableSize, [](const std::string& k) { return ReferenceHash(k); });

        CMapStringToString strings;
        CMapCStringToInt cstrings;
        // For 17 the call is left out, so that round also checks that 17 is the size a map has by
        // default.
        if (nTableSize != 17) {
            strings.InitHashTable(nTableSize);
            cstrings.InitHashTable(nTableSize);
        }
        EXPECT_EQ(nTableSize, strings.GetHashTableSize());
        for (const std::string& key : kKeys) {
            // One map is filled with SetAt and the other with operator[]; both must put a new key
            // at the same place.
            strings.SetAt(key.c_str(), ("value of " + key).c_str());
            cstrings[key.c_str()] = (int)key.size();
        }
        EXPECT_EQ(expected, WalkKeys(strings));
        EXPECT_EQ(expected, WalkKeys(cstrings));
    }
}

TEST(CMapOrder, ReplacingKeepsThePlaceAndRemovingKeepsTheRest)
{
    CMapStringToString map;
    for (const std::string& key : kKeys)
        map.SetAt(key.c_str(), "first");
    // Both ways of setting an existing key must change the value in place. Removing and adding it
    // again would move the key to the head of its chain and show up in the walk below.
    map.SetAt("theta", "second");
    map["alpha"] = "third";
    EXPECT_TRUE(map.RemoveKey("gamma"));   // middle of the chain of "beta"
    EXPECT_TRUE(map.RemoveKey("caf\xe9"));  // head of its chain
    EXPECT_TRUE(map.RemoveKey("beta"));    // tail of its chain
    EXPECT_FALSE(map.RemoveKey("caf\xe9"));
    EXPECT_FALSE(map.RemoveKey("absent"));

    // The keys left, still in their order of adding: the walk must be the one of a map that had
    // never held the removed keys.
    std::vector<std::string> remaining;
    for (const std::string& key : kKeys)
        if (key != "gamma" && key != "caf\xe9" && key != "beta")
            remaining.push_back(key);
    EXPECT_EQ(ExpectedWalk<std::string>(remaining, 17, [](const std::string& k) { return ReferenceHash(k); }),
              WalkKeys(map));
    CString value;
    EXPECT_TRUE(map.Lookup("theta", value));
    EXPECT_STREQ("second", value);
    EXPECT_TRUE(map.Lookup("alpha", value));
    EXPECT_STREQ("third", value);
}

// Changing the size of a filled table takes the pairs in walk order and puts each at the head of
// its new chain, so the result can differ from a table that had the new size from the start.
// "alpha" and "beta" share bucket 3 of 7: filled directly, "beta" comes before "alpha", but here
// "beta" is moved first and ends up behind it.
TEST(CMapOrder, RehashingMovesPairsInWalkOrder)
{
    CMapStringToString map;
    for (const std::string& key : kKeys)
        map.SetAt(key.c_str(), "v");
    std::vector<std::string> walk17 = WalkKeys(map);
    map.InitHashTable(7);
    EXPECT_EQ(7u, map.GetHashTableSize());
    // As if the pairs had been added to the new table in their old walk order.
    EXPECT_EQ(ExpectedWalk<std::string>(walk17, 7, [](const std::string& k) { return ReferenceHash(k); }),
              WalkKeys(map));
    map.RemoveAll();
    // Emptying the map takes away the pairs but keeps the table size.
    EXPECT_EQ(7u, map.GetHashTableSize());
}

TEST(CMapOrder, IntegerAndPointerKeysHashTheValueShiftedByFour)
{
    // 0, 272 and 5 give 0, 17 and 0 after the shift, so they share bucket 0 and are walked as 5,
    // 272, 0. The key -16 needs an unsigned shift: 0xFFFFFFF0 becomes 0x0FFFFFFF, which is bucket
    // 15.
    const std::vector<int> keys = {0, 272, 16, 5, -16, 0x7FFFFFFF, 0x123, 48};
    CMapIntToInt ints;
    for (int key : keys)
        ints.SetAt(key, key / 2);
    std::vector<int> walk;
    int key, value;
    for (POSITION pos = ints.GetStartPosition(); pos != nullptr;) {
        ints.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key / 2, value);
        walk.push_back(key);
    }
    EXPECT_EQ(ExpectedWalk<int>(keys, 17, [](const int& k) { return (uint32_t)k >> 4; }), walk);

    // Made-up addresses that serve only as numbers and are not dereferenced. 0x10, 0x1000, 0x120
    // and 0x230 become 1, 256, 18 and 35, which all fall into bucket 1 of 17.
    const std::vector<uintptr_t> addresses = {0x10, 0x1000, 0x120, 0x30, 0x230, 0x7654320};
    CMapPtrToPtr ptrs;
    for (uintptr_t address : addresses)
        ptrs[(void*)address] = (void*)(address + 1);
    std::vector<uintptr_t> ptrWalk;
    void* pKey;
    void* pValue;
    for (POSITION pos = ptrs.GetStartPosition(); pos != nullptr;) {
        ptrs.GetNextAssoc(pos, pKey, pValue);
        EXPECT_EQ((uintptr_t)pKey + 1, (uintptr_t)pValue);
        ptrWalk.push_back((uintptr_t)pKey);
    }
    EXPECT_EQ(ExpectedWalk<uintptr_t>(addresses, 17, [](const uintptr_t& k) { return (uint32_t)(k >> 4); }),
              ptrWalk);
}

TEST(CMap, LookupSetAtAndRemove)
{
    // The small block size makes the few keys below need more than one block of nodes.
    CMapStringToPtr map(2);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
    void* p = nullptr;
    // Looking up and removing must also work on a map that has not held a pair yet.
    EXPECT_FALSE(map.Lookup("a", p));
    EXPECT_FALSE(map.RemoveKey("a"));

    int values[3] = {};
    map.SetAt("a", &values[0]);
    map.SetAt("r", &values[1]);  // same bucket as "a"
    map.SetAt("b", &values[2]);
    // Setting "a" a second time replaces its value, so the count stays at 3.
    map.SetAt("a", &values[2]);
    EXPECT_EQ(3, map.GetCount());
    EXPECT_TRUE(map.Lookup("a", p));
    EXPECT_EQ(&values[2], p);
    EXPECT_EQ(nullptr, map["new"]);  // operator[] adds a null value
    EXPECT_EQ(4, map.GetCount());
    EXPECT_TRUE(map.Lookup(CString("r"), p));
    EXPECT_EQ(&values[1], p);

    for (const char* key : {"a", "r", "b", "new"})
        EXPECT_TRUE(map.RemoveKey(key)) << key;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
    map.SetAt("again", &values[0]);  // usable after the blocks were freed
    EXPECT_TRUE(map.Lookup("again", p));
    EXPECT_TRUE(StoreBytes(map).empty());  // addresses are not stored
}

// Runs the same steps on a map without the index and on one with it, and expects the same walk,
// stored bytes and lookups. The index is turned on before filling, after filling, or on the loaded
// map before loading; in that last round the first pair of maps both stay without it.
TEST(CMapHashIndex, AnswersWalksAndStoresAsWithoutIt)
{
    // "Aa" and "B@" have the same whole hash (2242): the index holds both under one value.
    ASSERT_EQ(ReferenceHash("Aa"), ReferenceHash("B@"));
    enum When { fromStart, afterFilling, beforeLoading };
    for (When when : {fromStart, afterFilling, beforeLoading}) {
        SCOPED_TRACE("index turned on " + std::to_string((int)when));
        CMapStringToInt plain, indexed;
        if (when == fromStart)
            indexed.KeepHashIndex();
        // Applies a step to both maps, so that they can differ only through the index.
        auto both = [&](const std::function<void(CMapStringToInt&)>& step) {
            step(plain);
            step(indexed);
        };
        // Hundreds of keys in 17 buckets: chains far longer than one.
        std::vector<std::string> keys = {"Aa", "B@"};
        // With the two keys above this makes 402 keys, about 24 to a bucket.
        for (int i = 0; i < 400; ++i)
            keys.push_back("file" + std::to_string(i) + ".txt");
        for (size_t i = 0; i < keys.size(); ++i)
            both([&](CMapStringToInt& map) { map.SetAt(keys[i].c_str(), (int)i); });
        if (when == afterFilling)
            indexed.KeepHashIndex();
        both([](CMapStringToInt& map) {
            map.SetAt("B@", -1);                 // a key already there keeps its place
            map["file7.txt"] = 77;
            map.SetAtNew("new.txt", 5);
            map["added"] += 3;
            EXPECT_TRUE(map.RemoveKey("Aa"));
            EXPECT_TRUE(map.RemoveKey("file399.txt"));
            EXPECT_FALSE(map.RemoveKey("absent"));
            map.SetAt("Aa", 9);                  // back, now at the head of its chain
        });
        EXPECT_EQ(WalkKeys(plain), WalkKeys(indexed));
        Bytes stored = StoreBytes(plain);
        EXPECT_EQ(stored, StoreBytes(indexed));
        for (const char* key : {"Aa", "B@", "file7.txt", "file399.txt", "new.txt", "added", "absent", "file0.txt"}) {
            // Both start from the same number, so they can differ afterwards only through Lookup,
            // also for keys that are not there.
            int nPlain = -100, nIndexed = -100;
            EXPECT_EQ(plain.Lookup(key, nPlain), indexed.Lookup(key, nIndexed)) << key;
            EXPECT_EQ(nPlain, nIndexed) << key;
        }

        // Loading sets each pair into what is there, a key read again taking the loaded value.
        CMapStringToInt plainBack, indexedBack;
        if (when == beforeLoading)
            indexedBack.KeepHashIndex();
        // Emptying must clear the index along with the pairs; the last check of the round looks
        // for a key that a stale index would still find.
        both([&](CMapStringToInt& map) { map.RemoveAll(); });
        for (CMapStringToInt* pBack : {&plainBack, &indexedBack}) {
            // "B@" is also in the stored bytes and must take their value, -1. "kept" is not, so
            // loading must leave it alone.
            pBack->SetAt("B@", 1000);
            pBack->SetAt("kept", 1);
            LoadBytes(stored, *pBack);
        }
        // In the other rounds the index is built from the pairs already loaded.
        if (when != beforeLoading)
            indexedBack.KeepHashIndex();
        EXPECT_EQ(WalkKeys(plainBack), WalkKeys(indexedBack));
        EXPECT_EQ(StoreBytes(plainBack), StoreBytes(indexedBack));
        int nValue = 0;
        EXPECT_TRUE(indexedBack.Lookup("B@", nValue));
        EXPECT_EQ(-1, nValue);
        EXPECT_TRUE(indexedBack.Lookup("kept", nValue));
        EXPECT_EQ(1, nValue);
        EXPECT_FALSE(indexed.Lookup("B@", nValue));  // emptied above
    }
}

TEST(CMapSerialize, StringToObStoresPairsInWalkOrder)
{
    // On the heap, because DeleteValues deletes them. "r" and "b" share the second object, which
    // it must delete only once.
    CCollectionItem* pOne = new CCollectionItem(1);
    CCollectionItem* pTwo = new CCollectionItem(2);
    CMapStringToOb map;
    map.SetAt("a", pOne);
    map.SetAt("r", pTwo);
    map.SetAt("b", pTwo);
    // "a" and "r" share bucket 12 (97 % 17, 114 % 17) with "r" at its head; "b" is in bucket 13.
    // "r": class 1 and object 2; "a": class 1 again and object 3; "b": a reference to object 2.
    Bytes expected = Concat({{0x03, 0x00}, {0x01, 'r'}, FirstItemTag(), {0x02, 0x00, 0x00, 0x00},  //
                             {0x01, 'a'}, {0x01, 0x80, 0x01, 0x00, 0x00, 0x00},                     //
                             {0x01, 'b'}, {0x02, 0x00}});
    EXPECT_EQ(expected, StoreBytes(map));
    DeleteValues(map);

    CMapStringToOb back;
    LoadBytes(expected, back);
    ASSERT_EQ(3, back.GetCount());
    CObject* pR = nullptr;
    CObject* pA = nullptr;
    CObject* pB = nullptr;
    ASSERT_TRUE(back.Lookup("r", pR) && back.Lookup("a", pA) && back.Lookup("b", pB));
    EXPECT_EQ(2, ValueOf(pR));
    EXPECT_EQ(1, ValueOf(pA));
    // The reference in the stream must lead back to the object loaded for "r", not to a second one
    // with the same value.
    EXPECT_EQ(pR, pB);
    // Loading adds the pairs in stream order, so "a" now heads bucket 12.
    EXPECT_EQ(std::vector<std::string>({"a", "r", "b"}), WalkKeys(back));
    DeleteValues(back);
    EXPECT_EQ(0, CCollectionItem::s_nLive);
}

TEST(CMapSerialize, StringToIntStoresStringsAndRawInts)
{
    CMapStringToInt map;
    map.SetAt("x", 10);
    map.SetAt("ab", -1);
    map.SetAt("caf\xe9", 0x01020304);
    // "x" (120) and "ab" (97 * 33 + 98 = 3299) share bucket 1, "ab" first; "caf\xe9" is in bucket 9.
    Bytes expected = {0x03, 0x00,                                                   //
                      0x02, 'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF,                       //
                      0x01, 'x', 0x0A, 0x00, 0x00, 0x00,                            //
                      0x04, 'c', 'a', 'f', 0xE9, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(expected, StoreBytes(map));

    // Loading sets each pair into what is there.
    CMapStringToInt back;
    // "x" is there already and is replaced, while "zz" is not in the stream and stays. Three
    // loaded keys and "zz" make the 4 expected below.
    back.SetAt("x", 99);
    back.SetAt("zz", 5);
    LoadBytes(expected, back);
    EXPECT_EQ(4, back.GetCount());
    const struct { const char* key; int value; } kPairs[] = {{"x", 10}, {"ab", -1}, {"caf\xe9", 0x01020304}, {"zz", 5}};
    for (const auto& pair : kPairs) {
        int value = 0;
        EXPECT_TRUE(back.Lookup(pair.key, value)) << pair.key;
        EXPECT_EQ(pair.value, value) << pair.key;
    }
}

TEST(CMapSerialize, StringToStringStoresKeyThenValue)
{
    CMapStringToString map;
    map.SetAt("k", "v");
    // An empty key is stored as a single zero length byte and comes first, as bucket 0 is walked
    // first.
    map.SetAt("", "empty");
    // "" hashes to 0, "k" to 107 % 17 = 5.
    Bytes expected = {0x02, 0x00, 0x00, 0x05, 'e', 'm', 'p', 't', 'y', 0x01, 'k', 0x01, 'v'};
    EXPECT_EQ(expected, StoreBytes(map));
    CMapStringToString back;
    LoadBytes(expected, back);
    CString value;
    EXPECT_TRUE(back.Lookup("", value));
    EXPECT_STREQ("empty", value);
    EXPECT_TRUE(back.Lookup("k", value));
    EXPECT_STREQ("v", value);
}

TEST(CMapSerialize, EveryTruncationThrows)
{
    CMapStringToString strings;
    strings.SetAt("k", "v");
    strings.SetAt("longer key", "");
    ExpectEveryCutFails<CMapStringToString>(StoreBytes(strings));

    CMapStringToInt ints;
    ints.SetAt("x", 1);
    ints.SetAt("ab", 2);
    ExpectEveryCutFails<CMapStringToInt>(StoreBytes(ints));

    CCollectionItem one(1), two(2);
    CMapStringToOb obs;
    obs.SetAt("a", &one);
    obs.SetAt("r", &two);
    // The object used twice puts a back reference into the stream, and the next line adds a null,
    // so the cuts run over a stream with these forms as well as whole objects.
    obs.SetAt("b", &one);
    obs.SetAt("null", nullptr);
    ExpectEveryCutFails<CMapStringToOb>(StoreBytes(obs), DeleteValues);
}

TEST(CMapSerialize, HugeCountOfATruncatedStreamKeepsThePairsRead)
{
    const Bytes kHuge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    CMapStringToOb obs;
    // "r" gets a whole object and "b" a reference to it. "a" has only two of the four bytes of its
    // object's value, so its pair must not be added; it would otherwise head the chain of "r".
    EXPECT_EQ(CArchiveException::endOfFile,
              LoadCause(Concat({kHuge, {0x01, 'r'}, FirstItemTag(), {5, 0, 0, 0}, {0x01, 'b', 0x02, 0x00},
                                {0x01, 'a', 0x01, 0x80, 6, 0}}),
                        obs));
    EXPECT_EQ(std::vector<std::string>({"r", "b"}), WalkKeys(obs));
    // Two keys but one live object: "b" shares that of "r", and the half-read object of "a" has
    // been freed by the loading code.
    EXPECT_EQ(1, CCollectionItem::s_nLive);
    DeleteValues(obs);
    EXPECT_EQ(0, CCollectionItem::s_nLive);

    CMapStringToString strings;
    // The stream ends after the key "w", before its value, and a key without a value must not
    // become a pair.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Concat({kHuge, {1, 'k', 1, 'v', 1, 'w'}}), strings));
    EXPECT_EQ(1, strings.GetCount());
}

}  // namespace collection_test
