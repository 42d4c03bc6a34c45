// The program's help: a topic of help.chm in the program folder, shown by HTML Help through the
// system actions, owned by the main window. User-interface thread.
#pragma once

#include "mfc/Afx.h"

// lpszTopic: the page inside the help file ("testbackup.htm").
void ShowHelpTopic(LPCSTR lpszTopic);
