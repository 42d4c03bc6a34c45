/*
 * Gives the engine its disc writers and runs the burn dialog for it. The create methods wrap a
 * control in an adapter behind an engine interface and hand it to the caller. Burn and CopyToDisc
 * each fill a CBurnDlg, with PrepareBurn setting what both share, and then pass it to RunBurn,
 * which shows it and turns its end into IDOK, or IDCANCEL with a message. The dialog gets pointers
 * to lists that are locals of these methods, so the lists must live until RunBurn returns.
 */
#include "transfer/DiscWriterServices.h"

#include "engine/CDObject.h"
#include "engine/CurrentJob.h"
#include "engine/RunOptions.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "transfer/BurnDlg.h"
#include "transfer/CDWriterXP.h"
#include "transfer/DVDWriterPro.h"

#include <memory>
#include <vector>

namespace {

// The parent the engine names, or a window of the program when it names none.
CWnd* ParentOf(HWND hParent)
{
    // A handle can outlive its window, so a stale one falls back to the main window just as a null
    // one does.
    if (hParent != nullptr && ::IsWindow(hParent))
        return CWnd::FromHandle(hParent);
    // This can be null when the program has no main window; the create methods check for it.
    return AfxGetMainWnd();
}

// Hosts the DVD control in a child window of no size and without WS_VISIBLE, so it stays unseen.
// Create must succeed before the forwarded calls are used.
class CDvdWriterAdapter : public CDvdWriterControl
{
public:
    ~CDvdWriterAdapter() override
    {
        // The handle is null when Create failed, and then there is no window to destroy.
        if (m_control.m_hWnd != nullptr)
            m_control.DestroyWindow();
    }
    BOOL Create(CWnd* pParent) { return m_control.Create(WS_CHILD, CRect(0, 0, 0, 0), pParent, CDVDWriterPro::kControlId); }

    BOOL InitDrives() override { return m_control.InitDrives(FALSE); }
    int GetDriveCount() override { return (int)m_control.GetDriveCount(); }
    CString GetDriveName(int nDrive) override { return m_control.GetDriveName(nDrive); }
    BOOL OpenDrive(int nDrive) override { return m_control.SelectDrive(nDrive); }
    BOOL MoveTray(BOOL bClose) override { return m_control.MoveTray(bClose); }
    int GetMediaType() override { return (int)m_control.GetMediaType(); }
    double GetFreeCapacity(int nFlag) override { return m_control.GetCapacity(nFlag, 0); }

private:
    CDVDWriterPro m_control;
};

// The CD counterpart of CDvdWriterAdapter, with the same unseen window. Drive numbers are narrowed
// to short, as the control expects.
class CCdWriterAdapter : public CCdWriterControl
{
public:
    ~CCdWriterAdapter() override
    {
        if (m_control.m_hWnd != nullptr)
            m_control.DestroyWindow();
    }
    BOOL Create(CWnd* pParent) { return m_control.Create(WS_CHILD, CRect(0, 0, 0, 0), pParent, CCDWriterXP::kControlId); }

    int GetDriveCount() override { return m_control.GetDriveCount(); }
    CString GetDriveName(int nDrive) override { return m_control.GetDriveName((short)nDrive); }
    BOOL SelectDrive(int nDrive) override { return m_control.SelectDrive((short)nDrive); }
    // The control answers in a signed 32-bit long. Going through ULONG keeps sizes from 2 to 4 GB
    // positive: -2,147,483,648 becomes 2,147,483,648.
    double GetFreeCapacity() override { return (double)(ULONG)m_control.GetCapacity(TRUE, 0); }

private:
    CCDWriterXP m_control;
};

// What every write of the job shares: the writer (the DVD control drives the job's drive, the CD
// control the others, by letter), the erase wish and who is there to answer.
void PrepareBurn(CBurnDlg& dialog, int nDrive)
{
    CCurrentJob& job = GetCurrentJob();
    // The image cache is checked for room on the drive of the program's own temporary folder.
    dialog.m_strTempFolder = job.GetBackupTempDir();
    dialog.m_nWriterDrive = nDrive;
    // Drive numbers from 0 up choose the DVD control; a negative one, such as -1, chooses the CD
    // control, which finds its drive by the letter below.
    dialog.m_bUseDVD = nDrive >= 0;
    // Takes the drive letter alone: "D:\Data" gives "D", and an empty folder gives an empty name.
    dialog.m_strDriveName = job.m_strFolder2.Left(1);
    dialog.m_bEraseBeforeWriting = job.GetEraseDisc();
    dialog.m_bUnattended = GetRunOptions().bUnattended;
}

int RunBurn(CBurnDlg& dialog, CString& strMessage)
{
    // On success strMessage stays as the caller passed it. Any other dialog result is answered as
    // IDCANCEL below.
    if (dialog.DoModal() == IDOK)
        return IDOK;
    // The writer's own reason follows, as the dialog showed it.
    strMessage = LoadText(IDS_BURN_FAILED);
    CString strWhy = dialog.GetFailure();
    // A reason made of blanks alone becomes empty here and adds no line to the message.
    strWhy.Trim();
    if (!strWhy.IsEmpty())
        strMessage += "\n" + strWhy;
    LogPrintf("The disc was not written");
    return IDCANCEL;
}

void AppendAll(CStringArray& target, const CStringArray& source)
{
    // Adds behind what the target already holds, without clearing it first.
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        target.Add(source[i]);
}

ULONGLONG SizeOfFiles(const CStringArray& files)
{
    ULONGLONG nSize = 0;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        nSize += GetFileSize64(files[i]);
    return nSize;
}

}  // namespace

CDvdWriterControl* CDiscWriterServices::CreateDvdWriter(HWND hParent)
{
    CWnd* pParent = ParentOf(hParent);
    auto pWriter = std::make_unique<CDvdWriterAdapter>();
    // The null test comes first, so Create never gets a missing parent. On failure the unique_ptr
    // deletes the adapter.
    if (pParent == nullptr || !pWriter->Create(pParent)) {
        LogPrintf("Failed to create the DVD writer control");
        return nullptr;
    }
    // Ownership passes to the caller; deleting the adapter also destroys the control's window.
    return pWriter.release();
}

CCdWriterControl* CDiscWriterServices::CreateCdWriter(HWND hParent)
{
    CWnd* pParent = ParentOf(hParent);
    auto pWriter = std::make_unique<CCdWriterAdapter>();
    if (pParent == nullptr || !pWriter->Create(pParent)) {
        LogPrintf("Failed to create the CD writer control");
        return nullptr;
    }
    return pWriter.release();
}

int CDiscWriterServices::Burn(const CBurnRequest& request, CString& strMessage)
{
    CBurnDlg dialog(AfxGetMainWnd());
    PrepareBurn(dialog, request.nDrive);
    std::vector<CBurnEntry> entries;
    ULONGLONG nSize = 0;
    if (request.pEntries != nullptr) {
        for (INT_PTR i = 0; i < request.pEntries->GetSize(); ++i) {
            // The cast is unchecked, so the list must hold nothing but CCDObject pointers, none of
            // them null.
            const CCDObject* pObject = static_cast<const CCDObject*>(request.pEntries->GetAt(i));
            CBurnEntry entry;
            // The disc path wins; the stored name is used when that path is empty.
            entry.m_strDiscName = pObject->m_strDiscPath.IsEmpty() ? pObject->m_strStoredName : pObject->m_strDiscPath;
            entry.m_strPath = pObject->m_strSourcePath;
            entries.push_back(entry);
            nSize += pObject->m_nSize;
        }
    }
    CStringArray extras;
    if (request.pExtraFiles != nullptr)
        AppendAll(extras, *request.pExtraFiles);
    nSize += SizeOfFiles(extras);
    // Entries take precedence: when there are some, the request's single source file is neither
    // passed on nor counted in the size.
    if (!entries.empty()) {
        dialog.m_bEntryList = TRUE;
        dialog.m_pEntryList = &entries;
        dialog.m_bKeepBf0 = request.bBf0;
    } else {
        dialog.m_strSourceFile = request.strSourceFile;
        dialog.m_strDiscPath = request.strDiscPath;
        nSize += GetFileSize64(request.strSourceFile);
    }
    // The dialog gets null instead of an empty list. The size of the extra files is already in
    // nSize.
    dialog.m_pExtraFiles = extras.GetSize() > 0 ? &extras : nullptr;
    dialog.m_nSizeToWrite = nSize;
    return RunBurn(dialog, strMessage);
}

int CDiscWriterServices::CopyToDisc(int nMode, const CStringArray& sources, const CStringArray& targetNames,
                                    LPCSTR pszDestination, int nDrive, int /*nOption*/, CString& strMessage)
{
    // Must come before the rest, because mode 0 reads sources[0].
    if (sources.GetSize() == 0) {
        strMessage = LoadText(IDS_BURN_FAILED);
        return IDCANCEL;
    }
    CBurnDlg dialog(AfxGetMainWnd());
    PrepareBurn(dialog, nDrive);
    CStringArray files, names;
    if (nMode == 0) {
        // One file, under its target name in the destination.
        dialog.m_strSourceFile = sources[0];
        CString strPath = pszDestination != nullptr ? pszDestination : "";
        if (!strPath.IsEmpty() && strPath.Right(1) != "\\")
            strPath += "\\";
        // Destination "Backup" and target "a.zip" give "Backup\a.zip"; an empty destination gives
        // just "a.zip". Sources after the first are not used in this mode.
        dialog.m_strDiscPath = strPath + (targetNames.GetSize() > 0 ? targetNames[0] : CString());
        dialog.m_nSizeToWrite = GetFileSize64(sources[0]);
    } else {
        AppendAll(files, sources);
        for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
            // Without a target name, the part after the last backslash is used: in "C:\Data\a.zip"
            // that backslash is at 7, so Mid(8) gives "a.zip". With none, ReverseFind gives -1 and
            // the whole text is kept.
            CString strName = i < targetNames.GetSize() ? targetNames[i] : sources[i].Mid(sources[i].ReverseFind('\\') + 1);
            names.Add(strName);
        }
        dialog.m_bVolumeSet = TRUE;
        dialog.m_pSourceList = &files;
        // Both lists have the same length, and the name at an index belongs to the file at that
        // index.
        dialog.m_pDiscNameList = &names;
        dialog.m_strDiscFolder = pszDestination != nullptr ? pszDestination : "";
        dialog.m_nSizeToWrite = SizeOfFiles(files);
    }
    return RunBurn(dialog, strMessage);
}

CDiscWriterServices& GetDiscWriterServices()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static CDiscWriterServices s_services;
    return s_services;
}
