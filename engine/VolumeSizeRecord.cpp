/*
 * Derives an open mode and a volume size from the media settings; the flag is only read here, so
 * it must be set before UpdateVolumeSize runs.
 */
#include "engine/VolumeSizeRecord.h"

void CVolumeSizeRecord::Reset()
{
    m_nSizeRule = ruleOneFile;
    m_uVolumeSize = defaultSize;
    m_bInputFlag = 0;
}

void CVolumeSizeRecord::UpdateVolumeSize(const CMediaSettings& media)
{
    switch (media.m_nMediaKind) {
    case 0:
    case 1:
        // For kinds 0 and 1 a flag other than 0 or 1 leaves rule and size as they were, while kind
        // 2 takes any nonzero flag as one file.
        if (m_bInputFlag == 0) {
            m_nSizeRule = ruleVolumes;
            m_uVolumeSize = media.m_nMediaKind == 0 ? (ULONGLONG)media.m_nVolumeSize0 : 0;
        } else if (m_bInputFlag == 1) {
            m_nSizeRule = ruleOneFile;
            m_uVolumeSize = defaultSize;
        }
        break;
    case 2:
        if (media.m_bCustomSplit == 0 || m_bInputFlag != 0) {
            m_nSizeRule = ruleOneFile;
            m_uVolumeSize = defaultSize;
        } else {
            m_nSizeRule = ruleVolumes;
            // One archive file cannot have parts of 2 GB or more; a volume set can.
            if (media.m_nVolumeSize < maxDiscPart || media.m_nStorage != 1)
                m_uVolumeSize = media.m_nVolumeSize;
            else
                m_uVolumeSize = maxDiscPart;
        }
        break;
    case 3:
        m_nSizeRule = ruleVolumes;
        m_uVolumeSize = media.m_nVolumeSize3;
        break;
    // An unknown kind keeps the rule and size already set.
    default:
        break;
    }
}
