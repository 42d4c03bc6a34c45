// CDVDWriterPro: the DVD writer control, hosted by class id as a child window; every operation
// is one call of the control's dispatch interface by a fixed DISPID with fixed types. A failed
// call answers FALSE, 0 or an empty text. Used on the thread of its window; the control reports
// its progress as events to the event sink map of its parent.
#pragma once

#include "transfer/DiscWriterWnd.h"

class CDVDWriterPro : public CDiscWriterWnd
{
    DECLARE_DYNCREATE(CDVDWriterPro)
public:
    // Control id of the control in the burn and erase dialogs.
    enum { kControlId = 1016 };
    // The media codes the dialogs know: none, and the rewritable ones.
    enum { mediaNone = 254 };
    static BOOL IsRewritable(long nMediaType);

    CDVDWriterPro() = default;
    // FALSE when the control cannot be made here.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Settings made before writing.
    void SetVolumeLabel(LPCSTR pszLabel);                // 2
    void SetKeepDisc(BOOL bKeep);                        // 11: FALSE before writing
    BOOL GetKeepDisc();                                  // 11: FALSE at the end opens the tray
    void SetCacheImage(BOOL bCache);                     // 12
    void SetFinalizeDisc(BOOL bFinalize);                // 13
    void SetWriteMode(long nMode);                       // 14: 1 before writing
    void SetJoliet(long nJoliet);                        // 16
    void SetCloseSession(BOOL bClose);                   // 19: TRUE before writing

    long GetDriveCount();                                // 23
    CString GetDriveName(long nDrive);                   // 24: the first part of the drive's label
    CString GetDriveInfo25(long nDrive);                 // 25: its third part
    CString GetDriveInfo26(long nDrive);                 // 26: its second part
    BOOL SelectDrive(long nDrive);                       // 27
    BOOL MoveTray(BOOL bClose);                          // 28: FALSE opens the tray
    long GetMediaType();                                 // 30: of the current drive
    BOOL StartWriting();                                 // 31
    BOOL EraseDisc(BOOL bQuick);                         // 32: completion comes as event 11
    void Abort();                                        // 36
    BOOL HasCapability(long nCapability);                // 37: 36 is buffer under-run protection
    long GetFreeBlocks();                                // 38: 2048-byte blocks free on the medium
    double GetCapacity(long bFree, long nReserved);      // 39: bytes free (bFree) or in all
    void ClearFiles();                                   // 43: empties the disc layout
    BOOL AddFile(LPCSTR pszPathOnDisc, LPCSTR pszSource);  // 49
    BOOL ImportSessions(BOOL bImport);                   // 63
    BOOL SetUnderrunProtection(BOOL bOn);                // 64
    BOOL InitDrives(BOOL bFlag);                         // 66
    BOOL CanEraseDrive(long nDrive);                     // 71
};
