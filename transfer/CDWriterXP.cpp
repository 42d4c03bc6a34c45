#include "transfer/CDWriterXP.h"

#include "mfc/OleControlSite.h"
#include "platform/StandInDiscWriters.h"

IMPLEMENT_DYNCREATE(CCDWriterXP, CWnd)

namespace {

const WORD kPut = DISPATCH_PROPERTYPUT;
const WORD kGet = DISPATCH_PROPERTYGET;
const WORD kCall = DISPATCH_METHOD;

const BYTE* Params(const char* pszTypes)
{
    return (const BYTE*)pszTypes;
}

}  // namespace

BOOL CCDWriterXP::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_CDWriterControl, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CCDWriterXP::SetKeepDisc(BOOL bKeep)
{
    InvokeHelper(2, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bKeep);
}

BOOL CCDWriterXP::GetKeepDisc()
{
    BOOL bKeep = FALSE;
    InvokeHelper(2, kGet, VT_BOOL, &bKeep, Params(VTS_NONE));
    return bKeep;
}

void CCDWriterXP::SetCacheImage(BOOL bCache)
{
    InvokeHelper(3, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bCache);
}

void CCDWriterXP::SetFinalizeDisc(BOOL bFinalize)
{
    InvokeHelper(4, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bFinalize);
}

void CCDWriterXP::SetCloseSession(BOOL bClose)
{
    InvokeHelper(5, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bClose);
}

void CCDWriterXP::SetWriteMode(long nMode)
{
    InvokeHelper(7, kPut, VT_EMPTY, nullptr, Params(VTS_I4), nMode);
}

void CCDWriterXP::SetJoliet(BOOL bJoliet)
{
    InvokeHelper(9, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bJoliet);
}

void CCDWriterXP::SetVolumeLabel(LPCSTR pszLabel)
{
    InvokeHelper(12, kPut, VT_EMPTY, nullptr, Params(VTS_BSTR), pszLabel);
}

CString CCDWriterXP::GetExtendedError()
{
    CString strError;
    InvokeHelper(23, kCall, VT_BSTR, &strError, Params(VTS_NONE));
    return strError;
}

short CCDWriterXP::GetDriveCount()
{
    short nCount = 0;
    InvokeHelper(24, kCall, VT_I2, &nCount, Params(VTS_NONE));
    return nCount;
}

CString CCDWriterXP::GetDriveName(short nDrive)
{
    CString strName;
    InvokeHelper(25, kCall, VT_BSTR, &strName, Params(VTS_I2), nDrive);
    return strName;
}

BOOL CCDWriterXP::SelectDrive(short nDrive)
{
    BOOL bDone = FALSE;
    InvokeHelper(28, kCall, VT_BOOL, &bDone, Params(VTS_I2), nDrive);
    return bDone;
}

BOOL CCDWriterXP::OpenTray()
{
    BOOL bDone = FALSE;
    InvokeHelper(29, kCall, VT_BOOL, &bDone, Params(VTS_NONE));
    return bDone;
}

BOOL CCDWriterXP::CloseTray()
{
    BOOL bDone = FALSE;
    InvokeHelper(30, kCall, VT_BOOL, &bDone, Params(VTS_NONE));
    return bDone;
}

BOOL CCDWriterXP::StartWriting()
{
    BOOL bDone = FALSE;
    InvokeHelper(34, kCall, VT_BOOL, &bDone, Params(VTS_NONE));
    return bDone;
}

void CCDWriterXP::Abort()
{
    InvokeHelper(39, kCall, VT_EMPTY, nullptr, Params(VTS_NONE));
}

long CCDWriterXP::GetFreeBlocks(long nReserved)
{
    long nBlocks = 0;
    InvokeHelper(44, kCall, VT_I4, &nBlocks, Params(VTS_I4), nReserved);
    return nBlocks;
}

long CCDWriterXP::GetCapacity(long bFree, long nReserved)
{
    long nBytes = 0;
    InvokeHelper(45, kCall, VT_I4, &nBytes, Params(VTS_I4 VTS_I4), bFree, nReserved);
    return nBytes;
}

void CCDWriterXP::ClearFiles()
{
    InvokeHelper(49, kCall, VT_EMPTY, nullptr, Params(VTS_NONE));
}

BOOL CCDWriterXP::AddFile(LPCSTR pszPathOnDisc, LPCSTR pszSource)
{
    BOOL bDone = FALSE;
    InvokeHelper(55, kCall, VT_BOOL, &bDone, Params(VTS_BSTR VTS_BSTR), pszPathOnDisc, pszSource);
    return bDone;
}

BOOL CCDWriterXP::ImportSessions(BOOL bImport)
{
    BOOL bDone = FALSE;
    InvokeHelper(69, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bImport);
    return bDone;
}

BOOL CCDWriterXP::SetUnderrunProtection(BOOL bOn)
{
    BOOL bDone = FALSE;
    InvokeHelper(70, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bOn);
    return bDone;
}

BOOL CCDWriterXP::SupportsUnderrunProtection()
{
    BOOL bSupports = FALSE;
    InvokeHelper(71, kCall, VT_BOOL, &bSupports, Params(VTS_NONE));
    return bSupports;
}
