// CDriveList: the drives of the machine sorted by kind: CD-ROM, removable and fixed drives, each
// in the order the system lists its drives (network, RAM and unknown drives are left out). The
// current job chooses its temporary folder among the fixed ones.
#pragma once

#include "engine/DriveRoots.h"
#include "mfc/StringArray.h"

class CDriveList : public CDriveRoots
{
public:
    CDriveList() = default;

    // Empties the three lists and fills them from the system's drive roots ("C:\"). TRUE.
    BOOL Enumerate();
    BOOL Refresh() { return Enumerate(); }

    void GetFixedDrives(CStringArray& roots) const override;

    CStringArray m_cdromDrives;
    CStringArray m_removableDrives;
    CStringArray m_fixedDrives;
};
