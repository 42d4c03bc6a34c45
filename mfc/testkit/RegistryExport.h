// The system's own registry tools seen from tests: a key exported by `reg export`, and the text of
// such a file, which the system writes in UTF-16.
#pragma once

#include <string>

// The key ("HKEY_CURRENT_USER\..." or "HKCU\...") exported into the file; false when it fails.
bool ExportRegistryKey(const std::string& key, const std::string& path);
// The text of a .reg file in the ANSI code page: UTF-16 with its byte-order mark is converted,
// anything else is taken as it is.
std::string RegFileText(const std::string& bytes);
