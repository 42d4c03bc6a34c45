/*
 * Stands in for disc writing by recording requests and copying files into a folder instead of
 * burning. Constructing the object installs it through SetDiscServices, and from then on the
 * writer controls it creates answer from its public fields, which a test may change at any time.
 * Burn and CopyToDisc each append one Call to m_calls, then report IDOK or IDCANCEL as m_bSucceed
 * says.
 */
#include "engine/tests/RecordingDiscServices.h"

#include "engine/CDObject.h"

namespace {

// Keeps a reference to its owner and reads the fields at each call, so a later change to m_drives
// or m_dFree shows at once. The owner must outlive the control.
class StandInDvd : public CDvdWriterControl
{
public:
    explicit StandInDvd(RecordingDiscServices& owner) : m_owner(owner) {}
    BOOL InitDrives() override { return m_owner.m_bInitDrives; }
    int GetDriveCount() override { return (int)m_owner.m_drives.size(); }
    CString GetDriveName(int nDrive) override
    {
        return nDrive >= 0 && nDrive < GetDriveCount() ? CString(m_owner.m_drives[nDrive].c_str()) : CString();
    }
    BOOL OpenDrive(int nDrive) override { return nDrive >= 0 && nDrive < GetDriveCount(); }
    BOOL MoveTray(BOOL bClose) override
    {
        m_owner.m_trayMoves.push_back(bClose);
        return TRUE;
    }
    int GetMediaType() override { return m_owner.m_nMediaType; }
    double GetFreeCapacity(int) override { return m_owner.m_dFree; }

private:
    RecordingDiscServices& m_owner;
};

// Takes the owner as const because, unlike the DVD control, it records nothing there.
class StandInCd : public CCdWriterControl
{
public:
    explicit StandInCd(const RecordingDiscServices& owner) : m_owner(owner) {}
    int GetDriveCount() override { return (int)m_owner.m_drives.size(); }
    CString GetDriveName(int nDrive) override
    {
        return nDrive >= 0 && nDrive < GetDriveCount() ? CString(m_owner.m_drives[nDrive].c_str()) : CString();
    }
    BOOL SelectDrive(int nDrive) override { return nDrive >= 0 && nDrive < GetDriveCount(); }
    double GetFreeCapacity() override { return m_owner.m_dCdFree; }

private:
    const RecordingDiscServices& m_owner;
};

std::string NameOf(const std::string& path)
{
    // Only a backslash separates: "C:\a\b.txt" gives "b.txt", and a path without one comes back
    // whole.
    size_t n = path.find_last_of('\\');
    return n == std::string::npos ? path : path.substr(n + 1);
}

}  // namespace

RecordingDiscServices::RecordingDiscServices(const std::string& strDiscFolder)
    : m_strDiscFolder(strDiscFolder)
{
    SetDiscServices(this);
}

RecordingDiscServices::~RecordingDiscServices()
{
    // Installs null, not whatever was set before, so a second instance alive at the same time
    // would lose its place too.
    SetDiscServices(nullptr);
}

CDvdWriterControl* RecordingDiscServices::CreateDvdWriter(HWND)
{
    // Counted before the m_bCreateDvd test, so a refused creation counts as well.
    ++m_nDvdCreated;
    return m_bCreateDvd ? new StandInDvd(*this) : nullptr;
}

CCdWriterControl* RecordingDiscServices::CreateCdWriter(HWND)
{
    return m_bCreateCd ? new StandInCd(*this) : nullptr;
}

int RecordingDiscServices::Burn(const CBurnRequest& request, CString& strMessage)
{
    Call call;
    call.strKind = "burn";
    call.strDestination = (LPCSTR)request.strDiscPath;
    call.nDrive = request.nDrive;
    call.nOption = request.nFlag;
    // Entries are only recorded; of a burn's files, just the extra ones below reach the disc
    // folder.
    if (request.pEntries != nullptr) {
        for (INT_PTR i = 0; i < request.pEntries->GetSize(); ++i) {
            auto pEntry = static_cast<const CCDObject*>(request.pEntries->GetAt(i));
            call.sources.push_back((LPCSTR)pEntry->m_strSourcePath);
            call.names.push_back((LPCSTR)pEntry->m_strStoredName);
        }
    }
    if (request.pExtraFiles != nullptr) {
        for (INT_PTR i = 0; i < request.pExtraFiles->GetSize(); ++i) {
            std::string path = (LPCSTR)request.pExtraFiles->GetAt(i);
            call.sources.push_back(path);
            call.names.push_back(NameOf(path));
            if (m_bSucceed)
                ::CopyFileA(path.c_str(), (m_strDiscFolder + "\\" + NameOf(path)).c_str(), FALSE);
        }
    }
    // Recorded before the outcome is decided, so a refused burn is still in m_calls.
    m_calls.push_back(call);
    if (m_bSucceed)
        return IDOK;
    strMessage = "The disc could not be written (stand-in).";
    return IDCANCEL;
}

int RecordingDiscServices::CopyToDisc(int nMode, const CStringArray& sources, const CStringArray& targetNames,
                                      LPCSTR pszDestination, int nDrive, int nOption, CString& strMessage)
{
    Call call;
    call.strKind = nMode == 0 ? "copy0" : "copy1";
    call.strDestination = pszDestination != nullptr ? pszDestination : "";
    call.nDrive = nDrive;
    call.nOption = nOption;
    for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
        call.sources.push_back((LPCSTR)sources[i]);
        // Names pair with sources by index; with three sources and one target name, the second and
        // third keep their own file names.
        std::string name = i < targetNames.GetSize() ? (LPCSTR)targetNames[i] : NameOf((LPCSTR)sources[i]);
        call.names.push_back(name);
        if (m_bSucceed)
            ::CopyFileA(sources[i], (m_strDiscFolder + "\\" + name).c_str(), FALSE);
    }
    m_calls.push_back(call);
    // On success strMessage is left as the caller passed it.
    if (m_bSucceed)
        return IDOK;
    strMessage = "The files could not be copied to the disc (stand-in).";
    return IDCANCEL;
}
