// What the tests of Vaultra.exe in its own process share: the My Files ticks of the current job,
// saved as the folders page saves them.
#pragma once

#include <string>

// Ticks the folder in a shell tree filled from the desktop, as the folders page shows it, and
// saves the ticks into the current job's folder; false when the folder is not in the tree or the
// ticks were not saved.
bool SaveMyFilesTick(const std::string& folder);
