// What the tests of the transfer dialogs share: files of a given size and content made quickly,
// compared in pieces, and the leftovers a transfer may leave in a folder.
#pragma once

#include "mfc/Afx.h"

#include <string>

namespace TransferTest
{

// The byte at a position of the files MakeFile writes with a seed.
char PatternByte(ULONGLONG nPosition, unsigned nSeed);
// A file of nSize bytes of the seed's pattern; with bSparse only the bytes from nDataFrom on are
// written (the file is extended over the rest).
bool MakeFile(const std::string& path, ULONGLONG nSize, unsigned nSeed, bool bSparse = false, ULONGLONG nDataFrom = 0);
// Whether the file holds the seed's pattern from nFrom to its end, and has nSize bytes.
bool HoldsPattern(const std::string& path, ULONGLONG nSize, unsigned nSeed, ULONGLONG nFrom = 0);
ULONGLONG FileSize(const std::string& path);
// The names in the folder that match the wildcard.
int CountFiles(const std::string& folder, const std::string& wildcard);

}  // namespace TransferTest
