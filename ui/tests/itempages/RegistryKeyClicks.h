// The registry key dialog driven as a person drives it: shared by the item page tests and the
// road tests that pick registry keys.
#pragma once

#include "mfc/Afx.h"

#include <string>
#include <vector>

namespace ItemPagesTest
{

// In the registry key dialog: each key's label clicked (its branches opened first), then Add.
void AddKeysByClicks(HWND hDialog, const std::vector<std::vector<std::string>>& paths);

}  // namespace ItemPagesTest
