// CVaultrexPageSet: the restore program's wizard: the contents of its backup with the item pages
// (152), the My Files page (153), the programs page (251) and the progress page (175), as the
// main program's restore road has them, less what this program has not: no restore information
// page before them (Back stays off), no help, no resizing of its fixed window, no stop asked by
// the engine; a restore that does not start goes back to the contents. User-interface thread.
#pragma once

#include "extractor/RestorePageSet.h"

class CVaultrexPageSet : public CRestorePageSet
{
public:
    // Sets the pages' options, then inserts them.
    BOOL InsertPages(CGPropertiesPages& pages) override;
    // The pages' options of this program.
    static void SetOptions();
};
