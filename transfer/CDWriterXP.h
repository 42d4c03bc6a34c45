// CCDWriterXP: the CD writer control, hosted by class id as a child window; every operation is
// one call of the control's dispatch interface by a fixed DISPID with fixed types. A failed call
// answers FALSE, 0 or an empty text. Used on the thread of its window; the control reports its
// progress as events to the event sink map of its parent. It cannot erase.
#pragma once

#include "transfer/DiscWriterWnd.h"

class CCDWriterXP : public CDiscWriterWnd
{
    DECLARE_DYNCREATE(CCDWriterXP)
public:
    // Control id of the control in the burn dialog.
    enum { kControlId = 1018 };

    CCDWriterXP() = default;
    // FALSE when the control cannot be made here.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Settings made before writing.
    void SetKeepDisc(BOOL bKeep);                        // 2: FALSE before writing
    BOOL GetKeepDisc();                                  // 2: FALSE at the end opens the tray
    void SetCacheImage(BOOL bCache);                     // 3
    void SetFinalizeDisc(BOOL bFinalize);                // 4
    void SetCloseSession(BOOL bClose);                   // 5: TRUE before writing
    void SetWriteMode(long nMode);                       // 7: 1 before writing
    void SetJoliet(BOOL bJoliet);                        // 9
    void SetVolumeLabel(LPCSTR pszLabel);                // 12

    CString GetExtendedError();                          // 23: after a device error
    short GetDriveCount();                               // 24
    CString GetDriveName(short nDrive);                  // 25
    BOOL SelectDrive(short nDrive);                      // 28
    BOOL OpenTray();                                     // 29
    BOOL CloseTray();                                    // 30
    BOOL StartWriting();                                 // 34
    void Abort();                                        // 39
    long GetFreeBlocks(long nReserved);                  // 44: 2048-byte blocks free on the medium
    long GetCapacity(long bFree, long nReserved);        // 45: bytes free (bFree) or in all
    void ClearFiles();                                   // 49: empties the disc layout
    BOOL AddFile(LPCSTR pszPathOnDisc, LPCSTR pszSource);  // 55
    BOOL ImportSessions(BOOL bImport);                   // 69
    BOOL SetUnderrunProtection(BOOL bOn);                // 70
    BOOL SupportsUnderrunProtection();                   // 71
};
