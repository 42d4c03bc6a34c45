/*
 * Fills message strings from the resources with the destination's folder and drive. The
 * unreachable and lost texts share a helper, so their strings take the folder as %1 and the drive
 * as %2; the no-disk string takes the drive as %1.
 */
#include "engine/UnreachableDestination.h"

#include "engine/DiskSpace.h"
#include "resources/ResourceIds.h"

namespace {

CString FolderAndDriveText(UINT nID, LPCSTR pszFolder)
{
    CString strText;
    AfxFormatString2(strText, nID, pszFolder, GetPathDrive(pszFolder));
    return strText;
}

}  // namespace

CString UnreachableDestinationText(LPCSTR pszFolder)
{
    return FolderAndDriveText(IDS_DESTINATION_UNREACHABLE, pszFolder);
}

CString NoDiskInDriveText(LPCSTR pszFolder)
{
    CString strText;
    AfxFormatString1(strText, IDS_NO_DISK_IN_DRIVE, GetPathDrive(pszFolder));
    return strText;
}

CString LostDestinationText(LPCSTR pszFolder)
{
    return FolderAndDriveText(IDS_DESTINATION_LOST, pszFolder);
}
