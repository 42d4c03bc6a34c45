// COEFolderEntry: one mail folder of an Outlook Express identity as Folders.dbx describes it: its
// .dbx file, index, parent, message count and name, with the file's full path and size. Owned by
// the folder list of COEFolderFile; the identity's tree items point at it (kind 21).
#pragma once

#include "mfc/String.h"

class COEFolderEntry
{
public:
    CString m_strDbxFileName;   // a plain file name, or empty
    int m_nFolderIndex = -1;
    int m_nParentIndex = -1;    // -1: a top-level folder
    int m_nMessageCount = -1;
    CString m_strFolderName;
    CString m_strFullPath;      // the store folder and the .dbx file name; empty without a file
    ULONGLONG m_nFileSize = 0;
};
