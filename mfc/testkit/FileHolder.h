// FileHolder: another process of this test program that keeps a file open, as another program
// may, until the holder goes: for reading and writing without sharing, or, as a viewer does, for
// reading while it shares what it is told. The test program holds the helper test the child
// runs, whose body is HoldFileForParent():
//   TEST(FileHolderChild, HoldFileOpen) { HoldFileForParent(); }
#pragma once

#include "mfc/Afx.h"

#include <string>

class FileHolder
{
public:
    // Starts the child (its helper test by name, "Suite.Name") and waits until it holds the file:
    // without sharing when dwViewerShare is 0, else for reading, sharing those rights (FILE_SHARE_*).
    FileHolder(const std::string& path, const char* pszHelperTest, DWORD dwViewerShare = 0);
    // Releases the file and waits for the child to end.
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    bool IsHolding() const { return m_bHolding; }

private:
    HANDLE m_ready;
    HANDLE m_release;
    PROCESS_INFORMATION m_pi = {};
    BOOL m_bStarted = FALSE;
    bool m_bHolding = false;
};

// The child's part: opens the file it was given as told and holds it until released.
// Skips the test when the program was not started by a FileHolder.
void HoldFileForParent();
