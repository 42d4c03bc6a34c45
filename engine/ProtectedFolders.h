// Places no program definition may take as its own folder: what install detection finds comes
// from the registry, which any program (or a damaged definition) may point at a drive, the
// Windows folder or a profile. Backing such a folder up as the program's would copy the machine;
// removing it would destroy it.
#pragma once

#include "mfc/String.h"

// TRUE for an empty or relative path, a drive or share root, and for the Windows, system,
// program files, profile, documents and application data folders of this machine or any folder
// above one of them.
BOOL IsProtectedFolder(LPCSTR pszFolder);
