// The string ids with which a transfer window shows its progress: the FTP and the HTTP dialog say
// the same things with texts of their own.
#pragma once

#include "mfc/String.h"

struct TransferTexts
{
    UINT nTitlePercent;    // window title: %1 percent, %2 file name
    UINT nBytes;           // "%d" bytes, below 1024
    UINT nKilobytes;       // "%0.1f" kilobytes, below 1 MB
    UINT nMegabytes;       // "%0.2f" megabytes
    UINT nSizeOf;          // %1 of %2
    UINT nSeconds;         // %1 seconds
    UINT nMinutes;         // %1 minutes
    UINT nMinutesSeconds;  // %1 minutes %2 seconds
    UINT nTimeLine;        // %1 time left, %2 the sizes
    UINT nRateSlow;        // below 1 byte a millisecond: %1 bytes a second
    UINT nRateFast;        // %1 kilobytes a second
    UINT nCancelling;      // status after Cancel

    // A size in bytes, kilobytes or megabytes.
    CString FormatSize(ULONGLONG nBytes) const;
    // A rate in bytes a millisecond.
    CString FormatRate(double dBytesPerMs) const;
    // "time left" and "done of total".
    CString FormatTimeLine(ULONGLONG nSecondsLeft, ULONGLONG nDone, ULONGLONG nTotal) const;
};

extern const TransferTexts g_ftpTransferTexts;
extern const TransferTexts g_httpDownloadTexts;
