// COpenFileName: a caller's OPENFILENAMEA as a question of the prompt layer, and an answer written
// back into it the way the system's file dialog writes one.
#pragma once

#include "mfc/PromptQuestion.h"

#include <commdlg.h>

class COpenFileName
{
public:
    static void ToQuestion(const OPENFILENAMEA& ofn, CPromptQuestion& q);
    // One path goes into ofn.lpstrFile as it is; several (OFN_ALLOWMULTISELECT with OFN_EXPLORER,
    // all in one folder) as the folder and then each name, NUL separated and ending in two NULs.
    // Sets nFileOffset, nFileExtension and lpstrFileTitle. Returns why it cannot, or empty.
    static CString WriteAnswer(const std::vector<CString>& paths, OPENFILENAMEA& ofn);
    // Where the name starts in a path: after its last backslash, slash or drive colon.
    static int NameOffset(LPCSTR lpszPath);
};
