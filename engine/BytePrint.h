// CBytePrint: a running 64-bit print of a stream of bytes, taken as the bytes come, in pieces of
// any length: the print of the same bytes is the same however they were cut. Two streams of other
// bytes have the same print only by a chance of about one in 2^64: the print tells the bytes a run
// wrote from a copy of other bytes put in their place. It takes the bytes four words at a time, in
// four lanes of their own, so that it costs a restore a small part of what writing them costs.
#pragma once

#include <windows.h>

class CBytePrint
{
public:
    CBytePrint() { Reset(); }

    // The print of no bytes.
    void Reset();
    // The bytes come next in the stream.
    void Add(const void* pData, DWORD dwBytes);
    // The print of every byte that came since the reset.
    ULONGLONG Value() const;
    // Their count.
    ULONGLONG Count() const { return m_uCount; }

private:
    static const DWORD kLanes = 4;
    static const DWORD kBlock = kLanes * 8;

    void TakeBlocks(const BYTE* pBlocks, DWORD dwBlocks);

    ULONGLONG m_lanes[kLanes];
    BYTE m_pending[kBlock];   // the bytes past the last whole block
    ULONGLONG m_uCount;
};
