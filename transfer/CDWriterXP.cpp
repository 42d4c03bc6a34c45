/*
 * Turns C++ calls into property and method calls on the CD writer control, through helpers
 * inherited from CDiscWriterWnd. The DISPID and the VTS type list must agree with the control,
 * since the compiler cannot check them. Create has to succeed before the other methods are of use.
 */
#include "transfer/CDWriterXP.h"

#include "platform/StandInDiscWriters.h"

IMPLEMENT_DYNCREATE(CCDWriterXP, CWnd)

BOOL CCDWriterXP::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_CDWriterControl, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CCDWriterXP::SetKeepDisc(BOOL bKeep) { Put(2, VTS_BOOL, bKeep); }
// Uses the same DISPID as SetKeepDisc, so CBurnDlg::Finished reads back the setting made before
// writing.
BOOL CCDWriterXP::GetKeepDisc() { return GetBool(2); }
void CCDWriterXP::SetCacheImage(BOOL bCache) { Put(3, VTS_BOOL, bCache); }
void CCDWriterXP::SetFinalizeDisc(BOOL bFinalize) { Put(4, VTS_BOOL, bFinalize); }
void CCDWriterXP::SetCloseSession(BOOL bClose) { Put(5, VTS_BOOL, bClose); }
void CCDWriterXP::SetWriteMode(long nMode) { Put(7, VTS_I4, nMode); }
void CCDWriterXP::SetJoliet(BOOL bJoliet) { Put(9, VTS_BOOL, bJoliet); }
void CCDWriterXP::SetVolumeLabel(LPCSTR pszLabel) { Put(12, VTS_BSTR, pszLabel); }
CString CCDWriterXP::GetExtendedError() { return CallText(23, VTS_NONE); }
// The result is a 16-bit VT_I2, so the types are spelled out here; the template type and the
// variant type must match.
short CCDWriterXP::GetDriveCount() { return CallFor<short>(DISPATCH_METHOD, VT_I2, 0, 24, VTS_NONE); }
CString CCDWriterXP::GetDriveName(short nDrive) { return CallText(25, VTS_I2, nDrive); }
BOOL CCDWriterXP::SelectDrive(short nDrive) { return CallBool(28, VTS_I2, nDrive); }
BOOL CCDWriterXP::OpenTray() { return CallBool(29, VTS_NONE); }
BOOL CCDWriterXP::CloseTray() { return CallBool(30, VTS_NONE); }
BOOL CCDWriterXP::StartWriting() { return CallBool(34, VTS_NONE); }
void CCDWriterXP::Abort() { Call(39, VTS_NONE); }
long CCDWriterXP::GetFreeBlocks(long nReserved) { return CallLong(44, VTS_I4, nReserved); }
// The two VTS literals join into one type list, with one entry per argument in the same order.
// bFree is a long, hence VTS_I4.
long CCDWriterXP::GetCapacity(long bFree, long nReserved) { return CallLong(45, VTS_I4 VTS_I4, bFree, nReserved); }
void CCDWriterXP::ClearFiles() { Call(49, VTS_NONE); }

BOOL CCDWriterXP::AddFile(LPCSTR pszPathOnDisc, LPCSTR pszSource)
{
    return CallBool(55, VTS_BSTR VTS_BSTR, pszPathOnDisc, pszSource);
}

BOOL CCDWriterXP::ImportSessions(BOOL bImport) { return CallBool(69, VTS_BOOL, bImport); }
BOOL CCDWriterXP::SetUnderrunProtection(BOOL bOn) { return CallBool(70, VTS_BOOL, bOn); }
BOOL CCDWriterXP::SupportsUnderrunProtection() { return CallBool(71, VTS_NONE); }
