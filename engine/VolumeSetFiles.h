// The files a volume set is made of, as its catalog lists them: the copies (plain or .bf0, pieces
// included) and the catalog files index.zdx, indexq.zdx, indexcrc.zdx and main.zbm. Deleting a set
// deletes exactly these and the folders they leave empty: anything else found in the set's folder
// was not written by a backup and stays, with a run-log line.
#pragma once

#include "mfc/String.h"

// Whether the folder holds a set's catalog (its header main.zbm or its index index.zdx).
BOOL HoldsVolumeSetCatalog(LPCSTR pszFolder);
// Deletes the set of the folder as above. FALSE, with a run-log line, when the folder holds no
// catalog or one that cannot be read (then nothing is deleted), or when files not of the set were
// left in it; TRUE when the folder is gone.
BOOL DeleteVolumeSetFiles(LPCSTR pszFolder);
// The catalog files of a set, in the order they are written (the header last).
extern const char* const g_volumeSetCatalogFiles[4];
