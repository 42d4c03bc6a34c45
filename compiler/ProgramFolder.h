// The folder of the running program's file, where its resource library and help file lie.
#pragma once

#include "mfc/String.h"

// Without a trailing backslash; empty when the system cannot tell.
CString GetProgramFolder();
