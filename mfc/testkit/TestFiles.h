// Where the running test program is (the build puts the fixtures and libraries its tests read
// beside it), and whole files as bytes, for the tests of every folder.
#pragma once

#include "mfc/Afx.h"

#include <string>

// The full path of this test program.
std::string TestProgramPath();
// Its folder, without a trailing backslash.
std::string TestProgramFolder();
// A file the build made for the tests in fixtures\ beside the program.
std::string TestFixturePath(const std::string& relative);

// Every byte of the file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Replaces the file by the bytes; false unless all of them are written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
