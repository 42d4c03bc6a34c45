/*
 * Stores objects through a writer while an observer notes where each one lies, then builds damaged
 * byte strings from those notes. StoreAndRecord yields the bytes and the objects sorted by tag
 * offset. DamagedCopies derives a fixed list of named damages from them, and StreamMutator draws
 * random ones from a seeded generator. Both splice at the recorded offsets, so the bytes and the
 * objects must come from the same run.
 */
#include "mfc/testkit/StoredStream.h"

#include <algorithm>
#include <set>

namespace {

// Is the archive's store observer for as long as it lives. The destructor sets the observer to
// null, not back to an earlier one, so two recorders must not overlap.
class ObjectRecorder : public CArchive::CStoreObserver
{
public:
    ObjectRecorder() { CArchive::SetStoreObserver(this); }
    ~ObjectRecorder() { CArchive::SetStoreObserver(nullptr); }
    ObjectRecorder(const ObjectRecorder&) = delete;
    ObjectRecorder& operator=(const ObjectRecorder&) = delete;

    void OnObjectStored(const CArchive::StoredObject& object) override { m_objects.push_back(object); }

    std::vector<CArchive::StoredObject> m_objects;
};

// Low byte first: 0x7FFF becomes the bytes FF 7F.
std::string Word(unsigned n)
{
    return std::string{(char)(n & 0xFF), (char)(n >> 8 & 0xFF)};
}

std::string Dword(unsigned long n)
{
    return Word((unsigned)(n & 0xFFFF)) + Word((unsigned)(n >> 16 & 0xFFFF));
}

// Puts `by` in place of the bytes from the object's tag up to, but not including, nEnd. The
// offsets are those of the undamaged stream, so nothing in front of the object may have been
// shifted before.
std::string Replaced(const std::string& bytes, const CArchive::StoredObject& object, const std::string& by)
{
    return bytes.substr(0, (size_t)object.nTag) + by + bytes.substr((size_t)object.nEnd);
}

}  // namespace

// Numbers below 0x7FFF take one word; from there on the word 0x7FFF announces a 32-bit number. So
// 5 gives 05 00, and 0x7FFF gives FF 7F FF 7F 00 00.
std::string BackReference(DWORD nNumber)
{
    return nNumber < 0x7FFF ? Word(nNumber) : Word(0x7FFF) + Dword(nNumber);
}

// The same two forms with the top bit marking a class: 5 gives 05 80, and in the long form bit 31
// carries the mark.
std::string ClassTag(DWORD nNumber)
{
    return nNumber < 0x7FFF ? Word(0x8000 | nNumber) : Word(0x7FFF) + Dword(0x80000000ul | nNumber);
}

std::vector<CArchive::StoredObject> StoredStream::Records() const
{
    std::vector<CArchive::StoredObject> records;
    for (const CArchive::StoredObject& object : objects) {
        if (object.nDepth == 0)
            records.push_back(object);
    }
    return records;
}

StoredStream StoreAndRecord(const std::function<void()>& writer, const std::function<std::string()>& bytes)
{
    StoredStream stream;
    {
        // The inner scope ends the recording before `bytes` is called, so nothing that call stores
        // is noted.
        ObjectRecorder recorder;
        writer();
        stream.objects = recorder.m_objects;
    }
    stream.bytes = bytes();
    // DamagedCopies and ReferBack take a lower index to mean an earlier place in the stream, which
    // this order provides.
    std::sort(stream.objects.begin(), stream.objects.end(),
              [](const CArchive::StoredObject& a, const CArchive::StoredObject& b) { return a.nTag < b.nTag; });
    return stream;
}

std::vector<DamagedStream> DamagedCopies(const StoredStream& stream)
{
    std::vector<DamagedStream> copies;
    std::vector<CArchive::StoredObject> records = stream.Records();
    if (records.empty())
        return copies;
    const CArchive::StoredObject& first = records.front();
    const std::string& bytes = stream.bytes;
    size_t nMiddle = records.size() / 2;

    // Each to the first record of its own class, which an owner of the same records holds.
    std::set<size_t> later = {1, nMiddle, records.size() - 1};
    // Five records give 1, 2 and 4; two give only 1. A single record gives 0 and 1, and both are
    // skipped.
    for (size_t k : later) {
        if (k == 0 || k >= records.size())
            continue;
        size_t nEarlier = 0;
        // Ends at record k - 1 at the latest, even if that one is of another class.
        while (nEarlier + 1 < k && records[nEarlier].pClass != records[k].pClass)
            ++nEarlier;
        copies.push_back({"record " + std::to_string(k) + " refers back to record " + std::to_string(nEarlier),
                          Replaced(bytes, records[k], BackReference(records[nEarlier].nNumber))});
    }
    // The reference carries the number of the very record it replaces, so it comes before that
    // number has been given out.
    copies.push_back({"the first record refers to an object not read yet",
                      Replaced(bytes, first, BackReference(first.nNumber))});
    const CArchive::StoredObject& middle = records[nMiddle];
    // A class tag in front of the record's data that names the first record, not a class.
    size_t nTag = (size_t)middle.nTag;
    unsigned nOldTag = (unsigned char)bytes[nTag] | (unsigned char)bytes[nTag + 1] << 8;
    // The bytes to take out depend on the tag's form: 2 for a plain tag, 6 for the long form, and
    // for a new class 6 plus the name's length, so 11 for a name of five letters.
    size_t nOldTagSize = 2;
    if (nOldTag == 0x7FFF)
        nOldTagSize = 6;
    else if (nOldTag == 0xFFFF)   // a new class: the tag, the schema, the name's length and the name
        nOldTagSize = 6 + ((unsigned char)bytes[nTag + 4] | (unsigned char)bytes[nTag + 5] << 8);
    std::string tagged = bytes.substr(0, nTag) + ClassTag(first.nNumber) + bytes.substr(nTag + nOldTagSize);
    copies.push_back({"a class tag names the first record", tagged});
    // The class's number is written without the class bit, so it reads as a reference to an
    // object.
    copies.push_back({"an object tag names a class", Replaced(bytes, middle, BackReference(middle.nClassNumber))});
    copies.push_back({"a null in place of a record", Replaced(bytes, middle, Word(0))});

    // A set, because one object's end can be the next one's start, and one cut there is enough.
    std::set<size_t> cuts;
    for (const CArchive::StoredObject& object : stream.objects) {
        cuts.insert((size_t)object.nTag);
        cuts.insert((size_t)object.nEnd);
    }
    for (size_t nCut : cuts) {
        // A cut at 0 would leave nothing, and one at the full size would leave the stream
        // undamaged.
        if (nCut > 0 && nCut < bytes.size())
            copies.push_back({"cut at byte " + std::to_string(nCut), bytes.substr(0, nCut)});
    }
    return copies;
}

// Keeps a reference to the stream, which must therefore outlive the mutator. The same seed and the
// same calls give the same copies again.
StreamMutator::StreamMutator(const StoredStream& stream, unsigned nSeed) : m_stream(stream), m_random(nSeed)
{
}

std::string StreamMutator::Next(std::string* pWhat)
{
    std::string bytes = m_stream.bytes;
    std::string what;
    // Kinds 0 and 1 begin with a back-reference; kind 0 stops there, while the others get one or
    // two random damages. The back-reference goes first because its offsets fit only the unaltered
    // bytes.
    unsigned nKind = m_random() % 4;
    if (nKind < 2 && m_stream.objects.size() >= 2)
        ReferBack(bytes, what);
    int nDamages = nKind == 0 ? 0 : 1 + (int)(m_random() % 2);
    for (int i = 0; i < nDamages; ++i)
        MutateOnce(bytes, what);
    if (pWhat != nullptr)
        *pWhat = what;
    return bytes;
}

// An object replaced by a back-reference to an earlier one, mostly one of its own class.
void StreamMutator::ReferBack(std::string& bytes, std::string& what)
{
    // Never object 0, which has nothing before it. Next calls this only with two or more objects,
    // so the divisor is not zero.
    size_t nObject = 1 + m_random() % (m_stream.objects.size() - 1);
    const CArchive::StoredObject& object = m_stream.objects[nObject];
    std::vector<size_t> sameClass;
    for (size_t i = 0; i < nObject; ++i) {
        if (m_stream.objects[i].pClass == object.pClass)
            sameClass.push_back(i);
    }
    // Three times in four an object of the same class, if there is one; otherwise any earlier
    // object.
    size_t nEarlier = !sameClass.empty() && m_random() % 4 != 0 ? sameClass[m_random() % sameClass.size()]
                                                                 : m_random() % nObject;
    const CArchive::StoredObject& earlier = m_stream.objects[nEarlier];
    bytes = Replaced(bytes, object, BackReference(earlier.nNumber));
    what = "object " + std::to_string(object.nNumber) + " refers back to " + std::to_string(earlier.nNumber);
}

// Half of the places are where objects begin (their tags, and the counts and lengths that follow
// them), the other half anywhere.
size_t StreamMutator::Offset(size_t nSize)
{
    if (nSize == 0)
        return 0;
    if (!m_stream.objects.empty() && m_random() % 2 == 0) {
        const CArchive::StoredObject& object = m_stream.objects[m_random() % m_stream.objects.size()];
        // Up to 15 bytes past the start of a tag. The bytes may have become shorter than the
        // stream, so an offset beyond them falls through to the even choice below.
        size_t nOffset = (size_t)object.nTag + m_random() % 16;
        if (nOffset < nSize)
            return nOffset;
    }
    return m_random() % nSize;
}

void StreamMutator::MutateOnce(std::string& bytes, std::string& what)
{
    // Words with a meaning of their own as tags: null, the long form, the bare class bit and a new
    // class.
    static const unsigned kWords[] = {0, 0x7FFF, 0x8000, 0xFFFF};
    static const unsigned long kDwords[] = {0, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFFul, 0xFFFFFFFFul};
    if (!what.empty())
        what += ", ";
    switch (m_random() % 6) {
    case 0: {
        if (bytes.empty())
            break;
        size_t nOffset = Offset(bytes.size());
        unsigned nBit = m_random() % 8;
        bytes[nOffset] = (char)(bytes[nOffset] ^ (1 << nBit));
        what += "bit " + std::to_string(nBit) + " of byte " + std::to_string(nOffset) + " flipped";
        return;
    }
    case 1: {
        if (bytes.size() < 2)
            break;
        // Pulled back so that both bytes fit: in 10 bytes the last possible offset is 8.
        size_t nOffset = std::min(Offset(bytes.size()), bytes.size() - 2);
        unsigned n = kWords[m_random() % 4];
        bytes.replace(nOffset, 2, Word(n));
        what += "word at " + std::to_string(nOffset) + " set to " + std::to_string(n);
        return;
    }
    case 2: {
        if (bytes.size() < 4)
            break;
        size_t nOffset = std::min(Offset(bytes.size()), bytes.size() - 4);
        unsigned long n = kDwords[m_random() % 6];
        bytes.replace(nOffset, 4, Dword(n));
        what += "dword at " + std::to_string(nOffset) + " set to " + std::to_string(n);
        return;
    }
    case 3: {
        size_t nCut = bytes.empty() ? 0 : m_random() % bytes.size();
        bytes.resize(nCut);
        what += "cut at " + std::to_string(nCut);
        return;
    }
    case 4: {
        // One more than the size, so that bytes can also be added after the last one.
        size_t nOffset = bytes.empty() ? 0 : Offset(bytes.size() + 1);
        std::string inserted(1 + m_random() % 4, '\0');
        for (char& c : inserted)
            c = (char)(m_random() & 0xFF);
        bytes.insert(std::min(nOffset, bytes.size()), inserted);
        what += std::to_string(inserted.size()) + " bytes inserted at " + std::to_string(nOffset);
        return;
    }
    case 5: {
        if (bytes.empty())
            break;
        size_t nOffset = Offset(bytes.size());
        size_t nCount = 1 + m_random() % 4;
        // The string clips the count at its end, so an offset near the last byte needs no check.
        bytes.erase(nOffset, nCount);
        what += std::to_string(nCount) + " bytes deleted at " + std::to_string(nOffset);
        return;
    }
    default:
        break;
    }
    // Reached when the bytes were too few for the damage drawn.
    what += "nothing";
}
