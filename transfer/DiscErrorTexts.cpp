#include "transfer/DiscErrorTexts.h"

namespace {

const long kFirstSense = 1000;
const LPCSTR kDeviceErrors[] = {
    "No additional error data was reported",
    "Abnormal I/O Termination",
    "The drive is not ready",
    "Communication with drive unit failed",
    "The drive could not track properly",
    "Writing error of unknown origin",
    "Writing occurred, but recovery is needed",
    "Recovery attempt failed",
    "A buffer under-run has occurred",
    "The disc could not be read",
    "The drive's attempts at reading retries failed",
    "The read timed out",
    "While reading, the LEC was not recovered",
    "The CIRC could not be validated",
    "Reading of the UPC failed",
    "Reading of the ISRC failed",
    "Streaming while reading was interrupted",
    "Drive could not position media",
    "An incompatible parameter length was sent to the drive",
    "A transfer error occurred to the drive",
    "An invalid command was sent to the drive",
    "Error trying to write past the end of the media",
    "Invalid command field",
    "An incompatible parameter field was sent to the drive",
    "A command parameter is not supported",
    "A command parameter had an invalid value",
    "The SCSI/ATAPI bus was reset and caused a write failure",
    "A command parameter changed while in progress",
    "The disc is not compatible with the drive mode",
    "The drive does not recognize the format of the disc",
    "The disc format is not compatible with the drive",
    "The disc is of an unknown format",
    "The drive cannot write because of an incompatible format",
    "A disc is not present",
    "The drive had an unknown failure",
    "The drive has timed out while completing a command",
    "The disc could not be erased",
    "The Table of Contents is unrecoverable",
    "Error trying to write past the user area of the media",
    "Packet recording is not configured correctly",
    "The current track mode is incompatible with the disc format",
    "Packet recording has incorrect size",
    "A generic session closing error occurred",
    "Error closing Lead-in area",
    "Error closing Lead-out area",
    "While closing, the track was never completed",
    "Error attempting to write to a reserved track",
    "Power calibration area is full",
    "A flaw exists in the Power calibration area",
    "The disc's PMA could not be updated",
    "The disc's PMA is full",
    "Unknown error - use extended data for more information",
    "No Error Reported",
    "A seek command was interrupted by another command",
    "A NT disc I/O operation failed",
    "A format is in progress causing operation failure",
};
const long kDeviceErrorCount = sizeof(kDeviceErrors) / sizeof(kDeviceErrors[0]);
// The CD control's writing errors know the device texts up to this sense code.
const long kLastCdSense = 1053;
const long kSenseExtended = 1051;
const char kUnknownFileError[] = "Unknown file error!:";

}  // namespace

CString CDiscErrorTexts::DeviceError(long nSense)
{
    long nIndex = nSense - kFirstSense;
    return nIndex >= 0 && nIndex < kDeviceErrorCount ? CString(kDeviceErrors[nIndex]) : CString();
}

CString CDiscErrorTexts::CdWriteError(long nCode, long nSense, LPCSTR pszExtended)
{
    switch (nCode) {
    case 0:
        return "The read buffer could not be initialized...check your memory/disc resources.";
    case 1:
        return "The write buffer could not be initialized...check your memory/disc resources.";
    case 2:
        return "A file error was encountered while writing the disc.";
    case 3:
        if (nSense == kSenseExtended)
            return CString("An unknown device error has occurred\nExtended Error Data - ") + pszExtended;
        return nSense <= kLastCdSense ? DeviceError(nSense) : CString();
    case 4:
        return "Tracks have been added the disc image...Please add tracks and try again.";
    case 5:
        return "Tracks have been added the disc image with an invalid format...Please try again.";
    default:
        return "Unknown writing error.";
    }
}

CString CDiscErrorTexts::DvdFileError(long nCode, LPCSTR pszName)
{
    switch (nCode) {
    case 0:
        return CString("Error opening file: ") + pszName;
    case 1:
        return CString("Error Closing File: ") + pszName;
    case 2:
        return CString("Error reading file: ") + pszName;
    default:
        return kUnknownFileError;
    }
}

CString CDiscErrorTexts::CdFileError(long nCode, LPCSTR pszName)
{
    switch (nCode) {
    case 0:
        return CString("Error opening file: ") + pszName;
    case 1:
        return CString("Error reading file: ") + pszName;
    case 2:
        return CString("Error writing file: ") + pszName;
    case 4:
        return CString("Error buffering file: ") + pszName;
    default:
        return kUnknownFileError;
    }
}
