// The main window's menu while a job runs: every menu but the last (the help) is greyed, and
// given back when the job has ended. Nothing when the main window has no menu. User-interface
// thread.
#pragma once

#include "mfc/Afx.h"

void EnableMainMenu(BOOL bEnable);
