// CStandInWriterFaults: failures a test can make the stand-in disc writers show. Calls fail while
// their switch is on; the event faults hit the next writes, one each, until their count is used.
#pragma once

#include "mfc/String.h"

struct CStandInWriterFaults
{
    BOOL bFailInitDrives = FALSE;
    BOOL bFailSelectDrive = FALSE;
    BOOL bFailAddFile = FALSE;
    BOOL bFailStartWriting = FALSE;
    BOOL bFailEraseDisc = FALSE;
    // A writing error (DVD event 18, CD event 11) after the first file.
    int nWriteErrors = 0;
    long nWriteErrorCode = 3;
    long nWriteErrorSense = 1002;
    // A file error (DVD event 21, CD event 23) on the first file.
    int nFileErrors = 0;
    long nFileErrorCode = 2;
    // What the CD control's GetExtendedError answers.
    CString strExtendedError;
};
