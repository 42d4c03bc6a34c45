// Helpers of the collection tests: archive bytes through a temporary file, and a small
// serialisable class that counts its live instances, so that tests can see leaks.
#pragma once

#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/Object.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace collection_test {

typedef std::vector<BYTE> Bytes;

// What ob.Serialize writes into a storing archive.
Bytes StoreBytes(CObject& ob);
// Runs ob.Serialize on a loading archive over bytes.
void LoadBytes(const Bytes& bytes, CObject& ob);
// The same, returning the cause of the CArchiveException thrown, or -1 when none was thrown.
int LoadCause(const Bytes& bytes, CObject& ob);

Bytes Concat(std::initializer_list<Bytes> parts);
Bytes TextBytes(const std::string& text);

// Stored with schema 1 as its value (4 bytes).
class CCollectionItem : public CObject
{
    DECLARE_SERIAL(CCollectionItem)
public:
    CCollectionItem() { ++s_nLive; }
    explicit CCollectionItem(int nValue) : m_nValue(nValue) { ++s_nLive; }
    ~CCollectionItem() override { --s_nLive; }
    void Serialize(CArchive& ar) override;

    int m_nValue = 0;
    static int s_nLive;
};

// The bytes WriteObject puts before the first CCollectionItem of an archive: the new-class tag,
// schema 1 and the class name.
Bytes FirstItemTag();

inline int ValueOf(const CObject* pOb)
{
    return static_cast<const CCollectionItem*>(pOb)->m_nValue;
}

// Loads every proper prefix of bytes into a fresh container; each load must end in the
// archive's end-of-file exception. cleanup deletes the objects the container kept; afterwards no
// CCollectionItem may be left alive.
template <class CONTAINER>
void ExpectEveryCutFails(const Bytes& bytes, std::function<void(CONTAINER&)> cleanup = nullptr)
{
    int nLiveBefore = CCollectionItem::s_nLive;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        CONTAINER container;
        EXPECT_EQ(CArchiveException::endOfFile, LoadCause(Bytes(bytes.begin(), bytes.begin() + cut), container));
        if (cleanup)
            cleanup(container);
    }
    EXPECT_EQ(nLiveBefore, CCollectionItem::s_nLive);
}

}  // namespace collection_test
