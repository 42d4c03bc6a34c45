// What the backup road tests share (in the wizard host and in the main dialog): the folders of the
// scripts' tree ticked in the folders page's tree as a person ticks them, and the form that tells
// the check script what a backup of that tree must hold.
#pragma once

#include "controls/ShellFolderTree.h"

#include <string>

namespace RoadSupport
{

// The folder selected in the tree, then ticked with a click on its box unless it is ticked already
// (a job's second road finds its stored selection ticked). Fails the test when it is not ticked.
void TickFolder(CShellFolderTree& tree, const std::string& folder);

// For the check script, beside the kept backup: "zip", the password (empty: none), then the files of
// the tree below source that the backup holds byte-exact, those it must not hold, and with
// pszProgramFile the program's file some entry equals.
bool WriteRoadForm(const std::string& formPath, const std::string& source, const char* pszPassword,
                   const char* pszProgramFile);

}  // namespace RoadSupport
