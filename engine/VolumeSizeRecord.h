// CVolumeSizeRecord: how the backup's archive is created: its open mode (the size rule: 2 one
// file without volumes, 3 volumes of the volume size, or removable disks with size 0) and the
// volume size, derived from the job's media settings when a backup starts.
#pragma once

#include "mfc/Afx.h"

// The job's media fields the rule reads (the backup manager copies them from the current job).
struct CMediaSettings
{
    int m_nMediaKind = 0;          // 0 folder, 1 removable, 2 CD or DVD, 3 split files
    DWORD m_nVolumeSize0 = 0;      // volume size for a folder
    DWORD m_nVolumeSize3 = 0;      // volume size for split files
    int m_bCustomSplit = 0;        // discs: a volume size of the job's own
    ULONGLONG m_nVolumeSize = 0;   // discs: that size
    int m_nStorage = 0;            // 0 a volume set, 1 one archive file
};

class CVolumeSizeRecord
{
public:
    enum { ruleOneFile = 2, ruleVolumes = 3 };
    static const ULONGLONG defaultSize = 1400000;
    static const ULONGLONG maxDiscPart = 0x80000000ull;

    // Rule 2, size 1400000, flag 0.
    void Reset();
    void UpdateVolumeSize(const CMediaSettings& media);

    int m_nSizeRule = ruleOneFile;
    ULONGLONG m_uVolumeSize = defaultSize;
    int m_bInputFlag = 0;   // 1: rule 2 for media kinds 0 to 2
    // How an update treats a file already in the backup: 0 always replace it, 1 add it again (the
    // entry added last is the file's), 2 replace it when the source is newer, 3 never replace it.
    int m_nUpdatePolicy = 2;
};
