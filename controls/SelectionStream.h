// Reading the selection files safely: every count and length is checked against the bytes the
// file still holds before anything is allocated for it, so a damaged file is refused as such
// (CArchiveException) instead of asking for gigabytes. Loading archives only; any thread.
#pragma once

#include "mfc/Archive.h"

// The bytes of the file after what the archive has handed out so far.
ULONGLONG BytesLeftToLoad(CArchive& ar);
// A count (CArchive::ReadCount form, or a plain 32-bit count with bPlain) of elements that take at
// least nMinBytes each; throws when the file is too short to hold them.
DWORD ReadCountWithin(CArchive& ar, UINT nMinBytes, bool bPlain = false);
