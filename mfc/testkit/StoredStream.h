// StoredStream: an archive stream as one of the program's own writers stores it, with where each
// object lies in it, and damaged copies of it as a crafted or broken file would hold them: for
// the tests of readers that own the objects they read.
//
// The damaged copies of a table test (DamagedCopies) work on the records, the objects stored at
// the top level of the stream: a record replaced by a back-reference to the first record of its
// class (the second, a middle and the last), the first replaced by a reference to an object not read yet,
// a class tag naming an object, an object tag naming a class, a null in place of a record, and
// the stream cut at every object's start and end. A StreamMutator makes seeded random copies
// (bits flipped, 16- and 32-bit fields set to edge values, cuts, bytes inserted and deleted,
// objects turned into back-references to earlier ones).
#pragma once

#include "mfc/Archive.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

struct StoredStream
{
    std::string bytes;
    std::vector<CArchive::StoredObject> objects;   // in the order of their tags

    // The objects stored at the top level, in order.
    std::vector<CArchive::StoredObject> Records() const;
};

// Runs the writer with the objects its archives store on this thread recorded; then `bytes`
// reads what it wrote. The writer must write one stream.
StoredStream StoreAndRecord(const std::function<void()>& writer, const std::function<std::string()>& bytes);

struct DamagedStream
{
    std::string name;
    std::string bytes;
};

// The damaged copies named above; the stream needs at least one record.
std::vector<DamagedStream> DamagedCopies(const StoredStream& stream);

class StreamMutator
{
public:
    StreamMutator(const StoredStream& stream, unsigned nSeed);

    // The next copy, with one or two damages; pWhat gets what was done.
    std::string Next(std::string* pWhat = nullptr);

private:
    void ReferBack(std::string& bytes, std::string& what);
    void MutateOnce(std::string& bytes, std::string& what);
    size_t Offset(size_t nSize);

    const StoredStream& m_stream;
    std::mt19937 m_random;
};

// A back-reference to object number n as the stream writes it.
std::string BackReference(DWORD nNumber);
// A class tag naming number n.
std::string ClassTag(DWORD nNumber);
