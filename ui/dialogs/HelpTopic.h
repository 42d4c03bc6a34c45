// The program's help: a topic of "help.chm" in the program folder, shown by HTML Help with the
// desktop as its owner.
#pragma once

#include "mfc/Afx.h"

// pszTopic: the page inside the help file ("preferences.html").
void ShowHelpTopic(LPCSTR pszTopic);
