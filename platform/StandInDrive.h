// CStandInDrive: one drive of the stand-in disc writers. Its name is the drive letter; the two
// other parts of its label describe the device; a folder holds what is on the disc (a CD-ROM
// drive of the system, S:\ in the tests, reads it back); the medium is a media code and a
// capacity; the drive may or may not erase and protect against buffer under-runs.
#pragma once

#include "mfc/String.h"

class CStandInDrive
{
public:
    // Media codes: none, and the rewritable ones; 0, 2 and 10 are write-once media.
    enum
    {
        mediaNone = 254,
        mediaCDRW = 253,
        mediaDVDRW = 3,
        mediaDVDPlusRW = 1,
        mediaDVDRAM = 9,
        mediaCDR = 0,
        mediaDVDR = 2,
        mediaDVDPlusR = 10,
    };

    // Bytes in one block of a disc.
    static constexpr ULONGLONG kBlockSize = 2048;

    static BOOL IsRewritable(long nMediaType)
    {
        return nMediaType == mediaCDRW || nMediaType == mediaDVDRW || nMediaType == mediaDVDPlusRW ||
               nMediaType == mediaDVDRAM;
    }

    CString m_strName;     // "S": the drive letter
    CString m_strVendor;   // second part of the label
    CString m_strModel;    // third part of the label
    CString m_strFolder;   // the disc's root, ending in a backslash
    long m_nMediaType = mediaNone;
    ULONGLONG m_nCapacity = 0;
    BOOL m_bCanErase = FALSE;
    BOOL m_bUnderrunProtection = FALSE;
};
