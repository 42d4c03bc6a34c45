#include "engine/BytePrint.h"

#include <string.h>

namespace {

const ULONGLONG kOdd = 0x9E3779B97F4A7C15ull;

// One word into a lane: for a given lane, one-to-one in the word, and one-to-one in the lane for a
// given word, so that streams that differ in one word always leave the lane differing.
inline ULONGLONG Take(ULONGLONG uLane, ULONGLONG uWord)
{
    uLane = (uLane ^ uWord) * kOdd;
    return uLane ^ (uLane >> 29);
}

inline ULONGLONG WordAt(const BYTE* pBytes)
{
    ULONGLONG uWord;
    memcpy(&uWord, pBytes, sizeof(uWord));
    return uWord;
}

}  // namespace

void CBytePrint::Reset()
{
    for (DWORD i = 0; i < kLanes; ++i)
        m_lanes[i] = kOdd * (i + 1);
    m_uCount = 0;
}

void CBytePrint::TakeBlocks(const BYTE* pBlocks, DWORD dwBlocks)
{
    // The lanes are held apart from the object while the bytes are taken: stores to the object
    // between reads of the bytes (which may lie anywhere) would chain every step to the last.
    static_assert(kLanes == 4, "a variable for each lane");
    ULONGLONG a = m_lanes[0], b = m_lanes[1], c = m_lanes[2], d = m_lanes[3];
    for (; dwBlocks != 0; --dwBlocks, pBlocks += kBlock) {
        a = Take(a, WordAt(pBlocks));
        b = Take(b, WordAt(pBlocks + 8));
        c = Take(c, WordAt(pBlocks + 16));
        d = Take(d, WordAt(pBlocks + 24));
    }
    m_lanes[0] = a;
    m_lanes[1] = b;
    m_lanes[2] = c;
    m_lanes[3] = d;
}

void CBytePrint::Add(const void* pData, DWORD dwBytes)
{
    const BYTE* pBytes = static_cast<const BYTE*>(pData);
    const DWORD dwPending = (DWORD)(m_uCount % kBlock);
    m_uCount += dwBytes;
    if (dwPending != 0) {
        const DWORD dwTaken = dwBytes < kBlock - dwPending ? dwBytes : kBlock - dwPending;
        memcpy(m_pending + dwPending, pBytes, dwTaken);
        pBytes += dwTaken;
        dwBytes -= dwTaken;
        if (dwPending + dwTaken < kBlock)
            return;
        TakeBlocks(m_pending, 1);
    }
    TakeBlocks(pBytes, dwBytes / kBlock);
    memcpy(m_pending, pBytes + dwBytes / kBlock * kBlock, dwBytes % kBlock);
}

ULONGLONG CBytePrint::Value() const
{
    // The count tells the bytes pending from the zeros that fill their last block.
    ULONGLONG uPrint = Take(kOdd, m_uCount);
    for (DWORD i = 0; i < kLanes; ++i)
        uPrint = Take(uPrint, m_lanes[i]);
    const DWORD dwPending = (DWORD)(m_uCount % kBlock);
    if (dwPending != 0) {
        BYTE last[kBlock] = {};
        memcpy(last, m_pending, dwPending);
        for (DWORD i = 0; i < kLanes; ++i)
            uPrint = Take(uPrint, WordAt(last + 8 * i));
    }
    uPrint ^= uPrint >> 33;
    uPrint *= 0xFF51AFD7ED558CCDull;
    return uPrint ^ (uPrint >> 33);
}
