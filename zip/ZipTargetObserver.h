// CZipTargetObserver: told of each target an extraction makes where nothing had its name (the
// new-only mode of CZipArchive): of its path just before the file is created (and again when the
// creation failed), then right after the file was created and before anything is written into
// it, with the handle that will write it; and of the bytes each extraction writes into its
// target: with the bytes themselves just before they are written, and once they all were (a
// write cut short ends the extraction instead). A restore records there which file it is
// writing and a print of the bytes it holds once they are written, before the file holds them,
// so that what a run ended from outside leaves half written is told from a user's file later.
// Called on the thread that extracts.
#pragma once

#include <windows.h>

class CZipTargetObserver
{
public:
    virtual ~CZipTargetObserver() = default;

    virtual void TargetCreating(LPCSTR lpszPath) = 0;
    virtual void TargetNotCreated() = 0;
    virtual void TargetCreated(LPCSTR lpszPath, HANDLE hFile) = 0;
    virtual void TargetWriting(const void* pData, DWORD dwBytes) = 0;
    virtual void TargetWritten() = 0;
};
