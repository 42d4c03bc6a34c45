// Where the running test program is (the build puts the fixtures and libraries its tests read
// beside it), and whole files as bytes, for the tests of every folder.
#pragma once

#include "mfc/Afx.h"

#include <string>
#include <vector>

// The full path of this test program.
std::string TestProgramPath();
// Its folder, without a trailing backslash.
std::string TestProgramFolder();
// A file the build made for the tests in fixtures\ beside the program.
std::string TestFixturePath(const std::string& relative);

// Every byte of the file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Every byte of a file another thread or program replaces now and then (a report written again at
// each step): an open that meets the replacing is tried again for a while; empty when it cannot be
// read.
std::string ReadReplacedFile(const std::string& path);
// Replaces the file by the bytes; false unless all of them are written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Every file below the folder, as paths relative to it ("sub\\name"), sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

// The small full file system the test run mounts as "full_disk" beside the test program (the
// folder's full-disk.sh); empty, with the reason in strSkipReason, where none is mounted.
std::string MountedFullDisk(std::string& strSkipReason);
