/*
 * Turns sizes, rates and remaining times into the lines a transfer window shows. The code picks
 * the unit and the numbers, while the wording comes from string resources, with one table of ids
 * for FTP and one for HTTP. FormatTimeLine uses FormatSize for both of its sizes.
 */
#include "transfer/TransferTexts.h"

#include "resources/ResourceIds.h"

// The ids are matched to the fields by position and all have the same type, so a swapped pair
// would compile and show the wrong text.
const TransferTexts g_ftpTransferTexts = {
    IDS_FTP_TITLE_PERCENT, IDS_FTP_BYTES,  IDS_FTP_KILOBYTES,   IDS_FTP_MEGABYTES, IDS_FTP_SIZE_OF,   IDS_FTP_SECONDS,
    IDS_FTP_MINUTES,       IDS_FTP_MINUTES_SECONDS, IDS_FTP_TIME_LINE, IDS_FTP_RATE_SLOW, IDS_FTP_RATE_FAST, IDS_FTP_CANCELLING,
};

const TransferTexts g_httpDownloadTexts = {
    IDS_HTTP_TITLE_PERCENT, IDS_HTTP_BYTES,  IDS_HTTP_KILOBYTES,   IDS_HTTP_MEGABYTES, IDS_HTTP_SIZE_OF,   IDS_HTTP_SECONDS,
    IDS_HTTP_MINUTES,       IDS_HTTP_MINUTES_SECONDS, IDS_HTTP_TIME_LINE, IDS_HTTP_RATE_SLOW, IDS_HTTP_RATE_FAST, IDS_HTTP_CANCELLING,
};

CString TransferTexts::FormatSize(ULONGLONG nBytes) const
{
    CString strFormat;
    CString strSize;
    if (nBytes < 1024) {
        // The parameter hides the field of the same name, hence the explicit this.
        strFormat.LoadString(this->nBytes);
        strSize.Format(strFormat, (int)nBytes);
    } else if (nBytes < 1048576) {
        strFormat.LoadString(nKilobytes);
        // The argument must be a double to suit the format string; 1536 bytes become 1.5.
        strSize.Format(strFormat, (double)nBytes / 1024.0);
    } else {
        strFormat.LoadString(nMegabytes);
        strSize.Format(strFormat, (double)nBytes / 1048576.0);
    }
    return strSize;
}

CString TransferTexts::FormatRate(double dBytesPerMs) const
{
    CString strValue;
    CString strRate;
    if (dBytesPerMs < 1.0) {
        strValue.Format("%0.0f", dBytesPerMs * 1024.0);
        AfxFormatString1(strRate, nRateSlow, strValue);
    } else {
        strValue.Format(dBytesPerMs >= 10.0 ? "%0.0f" : "%0.2f", dBytesPerMs);
        AfxFormatString1(strRate, nRateFast, strValue);
    }
    return strRate;
}

CString TransferTexts::FormatTimeLine(ULONGLONG nSecondsLeft, ULONGLONG nDone, ULONGLONG nTotal) const
{
    CString strMinutes;
    CString strSeconds;
    strMinutes.Format("%I64u", nSecondsLeft / 60);
    strSeconds.Format("%I64u", nSecondsLeft % 60);
    CString strTime;
    // 45 seconds use the seconds text, 120 the minutes text alone, and 125 give 2 minutes 5
    // seconds.
    if (nSecondsLeft < 60)
        AfxFormatString1(strTime, nSeconds, strSeconds);
    else if (nSecondsLeft % 60 == 0)
        AfxFormatString1(strTime, nMinutes, strMinutes);
    else
        AfxFormatString2(strTime, nMinutesSeconds, strMinutes, strSeconds);
    CString strSizes;
    AfxFormatString2(strSizes, nSizeOf, FormatSize(nDone), FormatSize(nTotal));
    CString strLine;
    AfxFormatString2(strLine, nTimeLine, strTime, strSizes);
    return strLine;
}
