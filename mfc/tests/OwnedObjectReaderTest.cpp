// Reading objects to own them: each object is taken once, whatever the stream names; a refused
// stream frees what was read exactly once and leaves the owner's array as it was.
#include "mfc/OwnedObjectReader.h"

#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/testkit/AllocationTracker.h"
#include "mfc/testkit/StoredStream.h"
#include "mfc/tests/TempFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace owned_reader_test {

// The class the tests read by ownership. Once its class is known to the stream, an item is a
// two-byte tag and a four-byte value, a size the cutting of bytes below depends on.
class CReadItem : public CObject
{
    DECLARE_SERIAL(CReadItem)
public:
    CReadItem() = default;
    explicit CReadItem(int nValue) : m_nValue(nValue) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue;
        else
            ar >> m_nValue;
    }
    int m_nValue = 0;
};
IMPLEMENT_SERIAL(CReadItem, CObject, 0)

class CReadOther : public CObject
{
    DECLARE_SERIAL(CReadOther)
};
IMPLEMENT_SERIAL(CReadOther, CObject, 0)

// Owns the items it holds; two of them in one stream are two owners.
class CReadHolder : public CObject
{
    DECLARE_SERIAL(CReadHolder)
public:
    ~CReadHolder() override
    {
        // The holder is the sole owner of its items, so an item taken by two holders would be
        // deleted twice.
        for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
            delete m_items[i];
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            m_items.Serialize(ar);
            return;
        }
        // Until TakeAll the reader owns what it has read, so a refused stream leaves m_items empty
        // and the reader frees the rest.
        COwnedObjectReader reader(ar, RUNTIME_CLASS(CReadItem));
        reader.ReadArray();
        reader.TakeAll(m_items);
    }
    CObArray m_items;
};
IMPLEMENT_SERIAL(CReadHolder, CObject, 0)

class OwnedObjectReaderTest : public ::testing::Test
{
protected:
    std::string Store(const std::function<void(CArchive&)>& write)
    {
        {
            // The inner scope ends before ReadAll, so archive and file are closed and the bytes
            // are complete on disk.
            CFile file(m_file.Path(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            write(ar);
            ar.Close();
        }
        std::vector<BYTE> bytes = m_file.ReadAll();
        return std::string(bytes.begin(), bytes.end());
    }

    // The cause of the archive exception reading throws, or -1.
    int Read(const std::string& bytes, const std::function<void(CArchive&)>& read)
    {
        m_file.WriteAll(std::vector<BYTE>(bytes.begin(), bytes.end()));
        CFile file(m_file.Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        try {
            // When read throws, its readers are destroyed before the handler runs, so their
            // clean-up is done when Read returns. Exceptions of another type pass through.
            read(ar);
        } catch (CArchiveException* e) {
            int nCause = e->m_cause;
            e->Delete();
            return nCause;
        }
        return -1;
    }

    // Store and Read both overwrite this file, so nothing may rely on its contents between calls;
    // Store hands its bytes back as a string for that reason.
    TempFile m_file;
};

std::vector<int> Values(const CObArray& items)
{
    std::vector<int> values;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        values.push_back(items[i] != nullptr ? static_cast<CReadItem*>(items[i])->m_nValue : -1);
    return values;
}

TEST_F(OwnedObjectReaderTest, AnObjectNamedAgainANullOrAnotherClassIsRefusedAndNothingIsTaken)
{
    CReadItem a(1), b(2), c(3);
    CReadOther other;
    // Class 1, objects 2, 3, 4 (a, b, c).
    std::string sound = Store([&](CArchive& ar) {
        ar.WriteCount(3);
        ar << &a << &b << &c;
    });
    // c is the last six bytes: a tag naming class 1, already known, and the value. The count of 3
    // stays, so each case below supplies its own third object.
    std::string head = sound.substr(0, sound.size() - 6);   // without c
    struct Case
    {
        const char* pszName;
        std::string bytes;
        int nCause;
    };
    // BackReference(n) stands for entry n, and classes are numbered along with objects: 2 is a, 3
    // is b, and 1 is the class itself, which is no object to take.
    const Case cases[] = {
        {"the last names the first again", head + BackReference(2), CArchiveException::badIndex},
        {"the last names the second again", head + BackReference(3), CArchiveException::badIndex},
        {"a null", head + std::string(2, '\0'), CArchiveException::badIndex},
        {"another class", head + Store([&](CArchive& ar) { ar << &other; }), CArchiveException::badClass},
        {"a class named as an object", head + BackReference(1), CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CObArray owned;
        // An item already in the array shows whether a refused read changes it. It is allocated
        // before the scope opens, so it does not count as live there.
        owned.Add(new CReadItem(9));
        AllocationScope scope;
        int nCause = Read(c.bytes, [&](CArchive& ar) {
            COwnedObjectReader reader(ar, RUNTIME_CLASS(CReadItem));
            reader.ReadArray();
            reader.TakeAll(owned);
        });
        EXPECT_EQ(c.nCause, nCause);
        EXPECT_EQ(std::vector<int>({9}), Values(owned));
        EXPECT_TRUE(scope.NothingLive());
        EXPECT_EQ(0u, scope.BadDeletes());
        delete owned[0];
    }

    CObArray owned;
    AllocationScope scope;
    EXPECT_EQ(-1, Read(sound, [&](CArchive& ar) {
        COwnedObjectReader reader(ar, RUNTIME_CLASS(CReadItem));
        reader.ReadArray();
        reader.TakeAll(owned);
        // After TakeAll the reader holds nothing, so its destructor cannot delete what the array
        // now owns.
        EXPECT_EQ(0, reader.GetCount());
    }));
    EXPECT_EQ(std::vector<int>({1, 2, 3}), Values(owned));
    for (INT_PTR i = 0; i < owned.GetSize(); ++i)
        delete owned[i];
    // CObArray does not delete what its pointers refer to; this drops the pointers the loop above
    // left stale.
    owned.RemoveAll();
    EXPECT_TRUE(scope.NothingLive());
}

TEST_F(OwnedObjectReaderTest, TwoOwnersInOneStreamNeverTakeTheSameObject)
{
    CReadHolder first, second;
    first.m_items.Add(new CReadItem(1));
    first.m_items.Add(new CReadItem(2));
    second.m_items.Add(new CReadItem(3));
    std::string bytes;
    StoredStream stream = StoreAndRecord([&]() { bytes = Store([&](CArchive& ar) { ar << &first << &second; }); },
                                         [&]() { return bytes; });
    // Holder class 1 and holder 2, item class 3 and items 4 and 5 within it; the second holder
    // is object 6 and its item object 7.
    ASSERT_EQ(5u, stream.objects.size());
    // The objects list follows the numbering, so its last entry is item 7; Records() ends with
    // holder 6, which is finished only after the item inside it.
    const CArchive::StoredObject& item = stream.objects[4];
    EXPECT_EQ(RUNTIME_CLASS(CReadItem), item.pClass);
    EXPECT_EQ(7u, item.nNumber);
    EXPECT_EQ(3u, item.nClassNumber);
    EXPECT_EQ(1, item.nDepth);
    EXPECT_EQ(6u, stream.Records().back().nNumber);
    EXPECT_EQ(bytes.size(), stream.Records().back().nEnd);

    // The second holder's item named as the first holder's first item.
    std::string twice = bytes.substr(0, (size_t)item.nTag) + BackReference(4) + bytes.substr((size_t)item.nEnd);
    AllocationScope scope;
    EXPECT_EQ(CArchiveException::badIndex, Read(twice, [](CArchive& ar) {
        COwnedObjectReader holders(ar, RUNTIME_CLASS(CReadHolder));
        // The first holder takes item 4 while it loads. The second Read must fail when the reader
        // nested in the second holder meets that number again, so what has been taken must be
        // known beyond a single reader.
        holders.Read();
        holders.Read();
    }));
    EXPECT_TRUE(scope.NothingLive());
    EXPECT_EQ(0u, scope.BadDeletes());
}

TEST_F(OwnedObjectReaderTest, AnObjectTakenAndDeletedIsNotTouchedWhenNamedAgain)
{
    CReadItem a(1);
    // The second a is written as a reference to the first.
    std::string bytes = Store([&](CArchive& ar) { ar << &a << &a; });
    AllocationScope scope;
    EXPECT_EQ(CArchiveException::badIndex, Read(bytes, [](CArchive& ar) {
        // Deleting at once leaves the archive with the number of a dead object; the next ReadOne
        // must refuse it without using the pointer.
        delete COwnedObjectReader::ReadOne(ar, RUNTIME_CLASS(CReadItem));
        // The deleted object waits filled with 0xDD: a call through it would end the test.
        COwnedObjectReader::ReadOne(ar, RUNTIME_CLASS(CReadItem));
    }));
    EXPECT_TRUE(scope.NothingLive());
}

TEST_F(OwnedObjectReaderTest, NullsAreKeptWhereAllowed)
{
    CReadItem a(1);
    std::string bytes = Store([&](CArchive& ar) {
        ar.WriteCount(2);
        ar.WriteObject(nullptr);
        ar << &a;
    });
    CObArray owned;
    EXPECT_EQ(-1, Read(bytes, [&](CArchive& ar) {
        // TRUE permits nulls; with the two-argument form a null is refused as badIndex.
        COwnedObjectReader reader(ar, RUNTIME_CLASS(CReadItem), TRUE);
        reader.ReadArray();
        reader.TakeAll(owned);
    }));
    EXPECT_EQ(std::vector<int>({-1, 1}), Values(owned));
    delete owned[1];
}

}  // namespace owned_reader_test
