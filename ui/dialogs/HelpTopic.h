// The program's help: a topic of help.chm in the program folder, shown by HTML Help through the
// system actions. User-interface thread.
#pragma once

#include "mfc/Afx.h"

// lpszTopic: the page inside the help file ("testbackup.htm"). hOwner: the window that owns the
// help (the desktop for some topics); NULL: the main window.
void ShowHelpTopic(LPCSTR lpszTopic, HWND hOwner = nullptr);
