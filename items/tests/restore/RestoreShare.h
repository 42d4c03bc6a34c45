// What the backing-up half of the restore tests (in the tests' Wine environment) hands the
// restoring half (in a fresh environment of another user): a folder of the build tree, named by
// ZELVO_RESTORE_SHARE, holding each item's backup laid out by stored names and the registry values
// the restore must bring back.
#pragma once

#include "items/tests/ItemsTestSupport.h"

#include <map>
#include <string>

namespace RestoreTest
{

// The shared folder; the test fails when the variable is not set.
std::string ShareFolder();
std::string SharePath(const std::string& relative);

// Trees by a label of the test's own, written to and read from a file of the shared folder.
typedef std::map<std::string, ItemsTest::RegTree> LabelledTrees;
bool SaveTrees(const std::string& path, const LabelledTrees& trees);
LabelledTrees LoadTrees(const std::string& path);

// Texts by name ("documents" and "appdata": the source's special folders), one per line.
bool SaveTexts(const std::string& path, const std::map<std::string, std::string>& texts);
std::map<std::string, std::string> LoadTexts(const std::string& path);

// The two keys of the registry item, below HKEY_CURRENT_USER.
const wchar_t kRegistryKeyA[] = L"Software\\Zelvo-Test\\RestoreA";
const wchar_t kRegistryKeyB[] = L"Software\\Zelvo-Test\\RestoreB";

}  // namespace RestoreTest
