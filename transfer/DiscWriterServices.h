// CDiscWriterServices: the disc writer as the backup engine asks for it (CDiscServices), made of
// the real pieces of this library: the DVD and CD writer controls, created as hidden children of
// the window the engine names, and the burn dialog, which writes the files handed to it (the
// current volume's entries with the catalog files beside them, one backup file, or a list of files
// under their names on the disc). The program installs one at start-up (SetDiscServices).
//
// Called on the thread of the job that needs the writer (the burn dialog is modal there); the
// controls belong to the window they were made in and are destroyed with their wrappers.
#pragma once

#include "engine/DiscServices.h"

class CDiscWriterServices : public CDiscServices
{
public:
    CDvdWriterControl* CreateDvdWriter(HWND hParent) override;
    CCdWriterControl* CreateCdWriter(HWND hParent) override;
    int Burn(const CBurnRequest& request, CString& strMessage) override;
    int CopyToDisc(int nMode, const CStringArray& sources, const CStringArray& targetNames, LPCSTR pszDestination,
                   int nDrive, int nOption, CString& strMessage) override;
};

// The process's instance.
CDiscWriterServices& GetDiscWriterServices();
