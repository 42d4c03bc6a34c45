// The registry key dialog driven through its controls: shared by the item page tests and the
// road tests that pick registry keys.
#pragma once

#include "mfc/Afx.h"

#include <string>
#include <vector>

namespace ItemPagesTest
{

// In the registry key dialog: each key chosen in the tree (its branches opened first), then Add.
void AddKeysByChoosing(HWND hDialog, const std::vector<std::vector<std::string>>& paths);

}  // namespace ItemPagesTest
