// The one process-wide shell allocator (IMalloc): every item id list the shell-browsing classes
// own is allocated and freed through it. Taken from the system on first use, from any thread.
#pragma once

#include <shlobj.h>

IMalloc* GetShellAllocator();
