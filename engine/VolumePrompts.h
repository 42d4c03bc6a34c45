// What the prompts for a volume of a backup share: the disk-prompt sound and the text that asks for
// a missing volume file of a one-file backup. Called on the thread that asks.
#pragma once

#include "mfc/String.h"

// Plays the disk-prompt sound (asynchronously) when sounds are on, the disk-prompt sound is on,
// its file exists and the job is not unattended.
void PlayDiskPromptSound();

// The text asking for a volume file of a one-file backup: for the last part (".zbm") string 498
// with the file name; on a disc string 360 with the file name; else string 359 with the disk's
// number (the number of the file's extension plus one) and the file name.
CString MissingVolumeText(LPCSTR pszFileName, BOOL bOnDisc);

// The number of the part a volume file of a one-file backup holds, by its extension (".000" is
// 0); -1 for the last part (".zbm") or another extension.
int PartNumberOfVolumeFile(LPCSTR pszFileName);
