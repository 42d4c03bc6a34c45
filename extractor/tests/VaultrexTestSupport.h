// What the restore program's tests share: containers made around the program (its files, their
// table, the count and the marker, damaged at will), and the run folders its copies make.
#pragma once

#include "mfc/Afx.h"

#include <string>
#include <utility>
#include <vector>

namespace VaultrexTest
{

// A file carried by a container: its name in the table and its bytes.
typedef std::pair<std::string, std::string> Carried;

// The program under test, beside the test program.
std::string ProgramPath();
// Its bytes, read once: the stub in front of the containers the tests make.
const std::string& ProgramBytes();
// A text of its own string table.
std::string ProgramText(UINT nId);
// A fixture of the build (fixtures\ beside the test program), as bytes.
std::string Fixture(const char* pszName);

// One table record: offset, size, name, name length.
std::string Record(DWORD nOffset, DWORD nSize, const std::string& name);
// The end of a container: the count and the marker.
std::string CountAndMarker(DWORD nCount);
// The stub followed by the files back to back, their records, the count and the marker.
std::string Container(const std::string& stub, const std::vector<Carried>& files);

// The folder the program's runs make their folders in, and the folders now in it.
std::string RunBase();
std::vector<std::string> RunFolders();

}  // namespace VaultrexTest
