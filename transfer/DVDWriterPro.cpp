#include "transfer/DVDWriterPro.h"

#include "mfc/OleControlSite.h"
#include "platform/StandInDiscWriters.h"

IMPLEMENT_DYNCREATE(CDVDWriterPro, CWnd)

namespace {

const WORD kPut = DISPATCH_PROPERTYPUT;
const WORD kGet = DISPATCH_PROPERTYGET;
const WORD kCall = DISPATCH_METHOD;

const BYTE* Params(const char* pszTypes)
{
    return (const BYTE*)pszTypes;
}

}  // namespace

BOOL CDVDWriterPro::IsRewritable(long nMediaType)
{
    return nMediaType == 253 || nMediaType == 3 || nMediaType == 1 || nMediaType == 9;
}

BOOL CDVDWriterPro::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_DVDWriterControl, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CDVDWriterPro::SetVolumeLabel(LPCSTR pszLabel)
{
    InvokeHelper(2, kPut, VT_EMPTY, nullptr, Params(VTS_BSTR), pszLabel);
}

void CDVDWriterPro::SetKeepDisc(BOOL bKeep)
{
    InvokeHelper(11, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bKeep);
}

BOOL CDVDWriterPro::GetKeepDisc()
{
    BOOL bKeep = FALSE;
    InvokeHelper(11, kGet, VT_BOOL, &bKeep, Params(VTS_NONE));
    return bKeep;
}

void CDVDWriterPro::SetCacheImage(BOOL bCache)
{
    InvokeHelper(12, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bCache);
}

void CDVDWriterPro::SetFinalizeDisc(BOOL bFinalize)
{
    InvokeHelper(13, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bFinalize);
}

void CDVDWriterPro::SetWriteMode(long nMode)
{
    InvokeHelper(14, kPut, VT_EMPTY, nullptr, Params(VTS_I4), nMode);
}

void CDVDWriterPro::SetJoliet(long nJoliet)
{
    InvokeHelper(16, kPut, VT_EMPTY, nullptr, Params(VTS_I4), nJoliet);
}

void CDVDWriterPro::SetCloseSession(BOOL bClose)
{
    InvokeHelper(19, kPut, VT_EMPTY, nullptr, Params(VTS_BOOL), bClose);
}

long CDVDWriterPro::GetDriveCount()
{
    long nCount = 0;
    InvokeHelper(23, kCall, VT_I4, &nCount, Params(VTS_NONE));
    return nCount;
}

CString CDVDWriterPro::GetDriveName(long nDrive)
{
    CString strName;
    InvokeHelper(24, kCall, VT_BSTR, &strName, Params(VTS_I4), nDrive);
    return strName;
}

CString CDVDWriterPro::GetDriveInfo25(long nDrive)
{
    CString strInfo;
    InvokeHelper(25, kCall, VT_BSTR, &strInfo, Params(VTS_I4), nDrive);
    return strInfo;
}

CString CDVDWriterPro::GetDriveInfo26(long nDrive)
{
    CString strInfo;
    InvokeHelper(26, kCall, VT_BSTR, &strInfo, Params(VTS_I4), nDrive);
    return strInfo;
}

BOOL CDVDWriterPro::SelectDrive(long nDrive)
{
    BOOL bDone = FALSE;
    InvokeHelper(27, kCall, VT_BOOL, &bDone, Params(VTS_I4), nDrive);
    return bDone;
}

BOOL CDVDWriterPro::MoveTray(BOOL bClose)
{
    BOOL bDone = FALSE;
    InvokeHelper(28, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bClose);
    return bDone;
}

long CDVDWriterPro::GetMediaType()
{
    long nType = mediaNone;
    InvokeHelper(30, kCall, VT_I4, &nType, Params(VTS_NONE));
    return nType;
}

BOOL CDVDWriterPro::StartWriting()
{
    BOOL bDone = FALSE;
    InvokeHelper(31, kCall, VT_BOOL, &bDone, Params(VTS_NONE));
    return bDone;
}

BOOL CDVDWriterPro::EraseDisc(BOOL bQuick)
{
    BOOL bDone = FALSE;
    InvokeHelper(32, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bQuick);
    return bDone;
}

void CDVDWriterPro::Abort()
{
    InvokeHelper(36, kCall, VT_EMPTY, nullptr, Params(VTS_NONE));
}

BOOL CDVDWriterPro::HasCapability(long nCapability)
{
    BOOL bHas = FALSE;
    InvokeHelper(37, kCall, VT_BOOL, &bHas, Params(VTS_I4), nCapability);
    return bHas;
}

long CDVDWriterPro::GetFreeBlocks()
{
    long nBlocks = 0;
    InvokeHelper(38, kCall, VT_I4, &nBlocks, Params(VTS_NONE));
    return nBlocks;
}

double CDVDWriterPro::GetCapacity(long bFree, long nReserved)
{
    double dBytes = 0;
    InvokeHelper(39, kCall, VT_R8, &dBytes, Params(VTS_I4 VTS_I4), bFree, nReserved);
    return dBytes;
}

void CDVDWriterPro::ClearFiles()
{
    InvokeHelper(43, kCall, VT_EMPTY, nullptr, Params(VTS_NONE));
}

BOOL CDVDWriterPro::AddFile(LPCSTR pszPathOnDisc, LPCSTR pszSource)
{
    BOOL bDone = FALSE;
    InvokeHelper(49, kCall, VT_BOOL, &bDone, Params(VTS_BSTR VTS_BSTR), pszPathOnDisc, pszSource);
    return bDone;
}

BOOL CDVDWriterPro::ImportSessions(BOOL bImport)
{
    BOOL bDone = FALSE;
    InvokeHelper(63, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bImport);
    return bDone;
}

BOOL CDVDWriterPro::SetUnderrunProtection(BOOL bOn)
{
    BOOL bDone = FALSE;
    InvokeHelper(64, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bOn);
    return bDone;
}

BOOL CDVDWriterPro::InitDrives(BOOL bFlag)
{
    BOOL bDone = FALSE;
    InvokeHelper(66, kCall, VT_BOOL, &bDone, Params(VTS_BOOL), bFlag);
    return bDone;
}

BOOL CDVDWriterPro::CanEraseDrive(long nDrive)
{
    BOOL bCan = FALSE;
    InvokeHelper(71, kCall, VT_BOOL, &bCan, Params(VTS_I4), nDrive);
    return bCan;
}
