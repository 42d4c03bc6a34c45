/*
 * Supplies the sound and the wording for prompts that ask for a volume. MissingVolumeText gets the
 * part number from the file's extension through PartNumberOfVolumeFile and shows it counted from
 * 1.
 */
#include "engine/VolumePrompts.h"

#include "engine/PathChecks.h"
#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"

#include <stdlib.h>

void PlayDiskPromptSound()
{
    const CSettings& settings = GetGlobals().m_settings;
    if (settings.m_nEnableSound != 0 && !GetRunOptions().bUnattended && settings.m_nESound2 != 0 &&
        IsExistingFile(settings.m_strSound2))
        CSystemActions::Current().PlaySound(settings.m_strSound2, nullptr, SND_FILENAME | SND_ASYNC);
}

int PartNumberOfVolumeFile(LPCSTR pszFileName)
{
    CString strName = pszFileName;
    int nDot = strName.ReverseFind('.');
    // For "backup.002" the dot is at 6 and the length is 10, so the difference of 4 means exactly
    // three characters follow.
    if (nDot < 0 || strName.GetLength() - nDot != 4)
        return -1;
    CString strExtension = strName.Mid(nDot + 1);
    // Each character is checked because atoi would turn letters into 0, which is a valid part
    // number.
    for (int i = 0; i < 3; ++i) {
        if (strExtension[i] < '0' || strExtension[i] > '9')
            return -1;
    }
    return atoi(strExtension);
}

CString MissingVolumeText(LPCSTR pszFileName, BOOL bOnDisc)
{
    CString strName = GetFileNamePart(pszFileName);
    CString strText;
    int nPart = PartNumberOfVolumeFile(strName);
    // Tested before bOnDisc, so the last part gets its own text on a disc too.
    if (nPart < 0 && strName.GetLength() > 4 && strName.Right(4).CompareNoCase(".zbm") == 0) {
        AfxFormatString1(strText, IDS_MISSING_LAST_PART, strName);
    } else if (bOnDisc) {
        AfxFormatString1(strText, IDS_MISSING_DISC, strName);
    } else {
        CString strDisk;
        strDisk.Format("%d", nPart + 1);
        AfxFormatString2(strText, IDS_MISSING_VOLUME, strDisk, strName);
    }
    return strText;
}
