// A disc writer stand-in for the tests: writer controls whose drives, medium and free room the
// test sets, and burn and copy dialogs that record what they were given and copy the files into
// a folder that stands for the disc (or refuse, with a message, when told to). Installed for its
// life time.
#pragma once

#include "engine/DiscServices.h"

#include <string>
#include <vector>

class RecordingDiscServices : public CDiscServices
{
public:
    struct Call
    {
        std::string strKind;                 // "burn", "copy0" or "copy1"
        std::vector<std::string> sources;    // files given (for a burn: the entries' copies, then the extra files)
        std::vector<std::string> names;      // their names on the disc
        std::string strDestination;
        int nDrive = 0;
        int nOption = 0;
    };

    explicit RecordingDiscServices(const std::string& strDiscFolder);
    ~RecordingDiscServices() override;

    CDvdWriterControl* CreateDvdWriter(HWND hParent) override;
    CCdWriterControl* CreateCdWriter(HWND hParent) override;
    int Burn(const CBurnRequest& request, CString& strMessage) override;
    int CopyToDisc(int nMode, const CStringArray& sources, const CStringArray& targetNames, LPCSTR pszDestination,
                   int nDrive, int nOption, CString& strMessage) override;

    // The writer: its drives (names without ":\"), the medium's type and free room.
    std::vector<std::string> m_drives{"S"};
    int m_nMediaType = 1;
    double m_dFree = 4.7e9;
    double m_dCdFree = 7.0e8;
    BOOL m_bCreateDvd = TRUE;
    BOOL m_bCreateCd = TRUE;
    BOOL m_bInitDrives = TRUE;
    BOOL m_bSucceed = TRUE;
    std::vector<Call> m_calls;
    int m_nDvdCreated = 0;
    // The tray moves asked of the DVD control: TRUE closed it, FALSE opened it.
    std::vector<BOOL> m_trayMoves;

private:
    std::string m_strDiscFolder;
};
