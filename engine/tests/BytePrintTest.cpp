// The running print of a stream of bytes: the same however the stream was cut into pieces, and
// another for other bytes: one byte changed anywhere, zeros added at the end, two words swapped.
#include "engine/BytePrint.h"
#include "engine/tests/BackupRunSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sizes in pieces are taken in order and the rest of the bytes goes in as one last piece, so
// an empty list adds everything at once. Their sum must not exceed bytes.size(): the last
// subtraction would wrap around and the read would run past the end.
CBytePrint PrintInPieces(const std::string& bytes, const std::vector<size_t>& pieces)
{
    CBytePrint print;
    size_t nAt = 0;
    for (size_t nPiece : pieces) {
        print.Add(bytes.data() + nAt, (DWORD)nPiece);
        nAt += nPiece;
    }
    print.Add(bytes.data() + nAt, (DWORD)(bytes.size() - nAt));
    return print;
}

TEST(BytePrint, TheSameBytesCutAnyWayHaveOnePrint)
{
    const std::string bytes = EngineTest::MakeBytes(200003, 5, false);
    const CBytePrint whole = PrintInPieces(bytes, {});
    EXPECT_EQ(200003u, whole.Count());
    // The first cuts fall just before, on and just after offset 32. In the mixed one 7 + 0 + 25
    // reaches 32 with an empty piece on the way, 1000 and 33 lead to 1065, and 198938 bytes are
    // left for the last piece.
    const std::vector<std::vector<size_t>> cuts = {
        {1}, {31}, {32}, {33}, {65536, 65536}, {7, 0, 25, 1000, 33}, {100000, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const auto& pieces : cuts) {
        const CBytePrint cut = PrintInPieces(bytes, pieces);
        EXPECT_EQ(whole.Value(), cut.Value()) << pieces.size() << " pieces, the first of " << pieces[0];
        EXPECT_EQ(whole.Count(), cut.Count());
    }
    CBytePrint again;
    again.Add("other bytes first", 17);
    again.Reset();
    again.Add(bytes.data(), (DWORD)bytes.size());
    EXPECT_EQ(whole.Value(), again.Value());
}

TEST(BytePrint, OtherBytesHaveAnotherPrint)
{
    const std::string bytes = EngineTest::MakeBytes(70001, 6, false);
    const ULONGLONG uPrint = PrintInPieces(bytes, {}).Value();
    for (size_t nAt : {(size_t)0, (size_t)7, (size_t)31, (size_t)32, (size_t)4095, (size_t)65536, bytes.size() - 1}) {
        // A fresh copy each round keeps the change to a single bit.
        std::string other = bytes;
        other[nAt] ^= 0x01;
        EXPECT_NE(uPrint, PrintInPieces(other, {}).Value()) << "a byte changed at " << nAt;
    }
    EXPECT_NE(uPrint, PrintInPieces(bytes + std::string(1, '\0'), {}).Value()) << "a zero added";
    EXPECT_NE(uPrint, PrintInPieces(bytes.substr(0, bytes.size() - 1), {}).Value()) << "the last byte left out";
    std::string swapped = bytes;
    // Both halves are read from bytes, not from swapped, so the second replace doesn't pick up
    // what the first wrote. A plain sum of the words would miss this change.
    swapped.replace(0, 8, bytes, 8, 8);
    swapped.replace(8, 8, bytes, 0, 8);
    EXPECT_NE(uPrint, PrintInPieces(swapped, {}).Value()) << "two words swapped";
    CBytePrint nothing, zero;
    zero.Add("", 1);
    EXPECT_NE(nothing.Value(), zero.Value());
}

}  // namespace
