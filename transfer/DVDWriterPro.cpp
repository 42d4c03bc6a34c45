/*
 * Turns C++ calls into property and method calls on the DVD writer control, through helpers
 * inherited from CDiscWriterWnd. DISPIDs and argument types differ from those of the CD control
 * even where the method names agree, so lines cannot be copied between the two classes. Create has
 * to succeed before the calls that reach the control.
 */
#include "transfer/DVDWriterPro.h"

#include "platform/StandInDiscWriters.h"

IMPLEMENT_DYNCREATE(CDVDWriterPro, CWnd)

BOOL CDVDWriterPro::IsRewritable(long nMediaType)
{
    // Any other code, mediaNone (254) included, answers FALSE. A further rewritable code has to be
    // added here.
    return nMediaType == 253 || nMediaType == 3 || nMediaType == 1 || nMediaType == 9;
}

BOOL CDVDWriterPro::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_DVDWriterControl, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CDVDWriterPro::SetVolumeLabel(LPCSTR pszLabel) { Put(2, VTS_BSTR, pszLabel); }
void CDVDWriterPro::SetKeepDisc(BOOL bKeep) { Put(11, VTS_BOOL, bKeep); }
BOOL CDVDWriterPro::GetKeepDisc() { return GetBool(11); }
void CDVDWriterPro::SetCacheImage(BOOL bCache) { Put(12, VTS_BOOL, bCache); }
void CDVDWriterPro::SetFinalizeDisc(BOOL bFinalize) { Put(13, VTS_BOOL, bFinalize); }
void CDVDWriterPro::SetWriteMode(long nMode) { Put(14, VTS_I4, nMode); }
// The value is a long here, while the CD control takes a BOOL for its property of the same name.
void CDVDWriterPro::SetJoliet(long nJoliet) { Put(16, VTS_I4, nJoliet); }
void CDVDWriterPro::SetCloseSession(BOOL bClose) { Put(19, VTS_BOOL, bClose); }
long CDVDWriterPro::GetDriveCount() { return CallLong(23, VTS_NONE); }
CString CDVDWriterPro::GetDriveName(long nDrive) { return CallText(24, VTS_I4, nDrive); }
CString CDVDWriterPro::GetDriveInfo25(long nDrive) { return CallText(25, VTS_I4, nDrive); }
CString CDVDWriterPro::GetDriveInfo26(long nDrive) { return CallText(26, VTS_I4, nDrive); }
BOOL CDVDWriterPro::SelectDrive(long nDrive) { return CallBool(27, VTS_I4, nDrive); }
// One call serves both directions, where the CD control has separate calls to open and close.
BOOL CDVDWriterPro::MoveTray(BOOL bClose) { return CallBool(28, VTS_BOOL, bClose); }
// Goes through CallFor so that mediaNone can be passed along with the call; IsRewritable answers
// FALSE for that code.
long CDVDWriterPro::GetMediaType() { return CallFor<long>(DISPATCH_METHOD, VT_I4, mediaNone, 30, VTS_NONE); }
BOOL CDVDWriterPro::StartWriting() { return CallBool(31, VTS_NONE); }
BOOL CDVDWriterPro::EraseDisc(BOOL bQuick) { return CallBool(32, VTS_BOOL, bQuick); }
void CDVDWriterPro::Abort() { Call(36, VTS_NONE); }
BOOL CDVDWriterPro::HasCapability(long nCapability) { return CallBool(37, VTS_I4, nCapability); }
long CDVDWriterPro::GetFreeBlocks() { return CallLong(38, VTS_NONE); }

double CDVDWriterPro::GetCapacity(long bFree, long nReserved)
{
    // The result is a double because byte counts can pass the range of a 32-bit long:
    // 4,700,000,000 is more than 2,147,483,647.
    return CallFor<double>(DISPATCH_METHOD, VT_R8, 0.0, 39, VTS_I4 VTS_I4, bFree, nReserved);
}

void CDVDWriterPro::ClearFiles() { Call(43, VTS_NONE); }

BOOL CDVDWriterPro::AddFile(LPCSTR pszPathOnDisc, LPCSTR pszSource)
{
    return CallBool(49, VTS_BSTR VTS_BSTR, pszPathOnDisc, pszSource);
}

BOOL CDVDWriterPro::ImportSessions(BOOL bImport) { return CallBool(63, VTS_BOOL, bImport); }
BOOL CDVDWriterPro::SetUnderrunProtection(BOOL bOn) { return CallBool(64, VTS_BOOL, bOn); }
BOOL CDVDWriterPro::InitDrives(BOOL bFlag) { return CallBool(66, VTS_BOOL, bFlag); }
BOOL CDVDWriterPro::CanEraseDrive(long nDrive) { return CallBool(71, VTS_I4, nDrive); }
