/*
 * Gives the shared CStandInWriterControl the dispatch interface of a CD writer control. Calls come
 * in through kCdTable, which maps each dispatch id to an operation the base class knows; events go
 * out through Fire, which turns the base's CStandInEvent kinds into numbered control events.
 */
#include "platform/StandInCDWriter.h"

#include "mfc/OleControlSite.h"

namespace {

typedef CStandInWriterControl C;

// Each row holds the dispatch id, the kind of access, the argument types, the result type and the
// operation. An id may appear once per kind, as 2 does for put and get. Adjacent VTS_ strings join
// into one list, so VTS_I4 VTS_I4 means two arguments.
const C::DispEntry kCdTable[] = {
    {2, C::kPut, VTS_BOOL, VT_EMPTY, C::opKeepDisc},
    {2, C::kGet, VTS_NONE, VT_BOOL, C::opKeepDisc},
    {3, C::kPut, VTS_BOOL, VT_EMPTY, C::opCacheImage},
    {4, C::kPut, VTS_BOOL, VT_EMPTY, C::opFinalize},
    {5, C::kPut, VTS_BOOL, VT_EMPTY, C::opCloseSession},
    {7, C::kPut, VTS_I4, VT_EMPTY, C::opWriteMode},
    {9, C::kPut, VTS_BOOL, VT_EMPTY, C::opJoliet},
    {12, C::kPut, VTS_BSTR, VT_EMPTY, C::opVolumeLabel},
    {23, C::kCall, VTS_NONE, VT_BSTR, C::opExtendedError},
    {24, C::kCall, VTS_NONE, VT_I2, C::opDriveCount},
    {25, C::kCall, VTS_I2, VT_BSTR, C::opDriveName},
    {28, C::kCall, VTS_I2, VT_BOOL, C::opSelectDrive},
    {29, C::kCall, VTS_NONE, VT_BOOL, C::opOpenTray},
    {30, C::kCall, VTS_NONE, VT_BOOL, C::opCloseTray},
    {34, C::kCall, VTS_NONE, VT_BOOL, C::opStartWriting},
    {39, C::kCall, VTS_NONE, VT_EMPTY, C::opAbort},
    {44, C::kCall, VTS_I4, VT_I4, C::opFreeBlocks},
    {45, C::kCall, VTS_I4 VTS_I4, VT_I4, C::opCapacity},
    {49, C::kCall, VTS_NONE, VT_EMPTY, C::opClearFiles},
    {55, C::kCall, VTS_BSTR VTS_BSTR, VT_BOOL, C::opAddFile},
    {69, C::kCall, VTS_BOOL, VT_BOOL, C::opImportSessions},
    {70, C::kCall, VTS_BOOL, VT_BOOL, C::opUnderrunProtection},
    {71, C::kCall, VTS_NONE, VT_BOOL, C::opSupportsUnderrun},
};

}  // namespace

CStandInCDWriter::CStandInCDWriter()
    : CStandInWriterControl("CD", kCdTable, sizeof(kCdTable) / sizeof(kCdTable[0]), {0, 1})
{
}

HRESULT CStandInCDWriter::Create(const AFX_CONTROL_CREATE& create, HWND* phWnd, IDispatch** ppDispatch)
{
    return CreateFor(new CStandInCDWriter, create, phWnd, ppDispatch);
}

// Event ids and the order and types of arguments are what the container's handlers are bound to,
// so they must not change. Progress with n1 = 40, for example, fires event 10 with 1, 40, 0. Kinds
// that fire nothing, such as single files and erasing, are listed and simply return.
void CStandInCDWriter::Fire(const CStandInEvent& e)
{
    switch (e.kind) {
    case CStandInEvent::phase1:
        return FireEvent(1);
    case CStandInEvent::phase2:
        return FireEvent(2);
    case CStandInEvent::cacheTotal:
        return FireEvent(14, {Short(1), Long(e.n1)});
    case CStandInEvent::cacheProgress:
        return FireEvent(15, {Long(e.n1)});
    case CStandInEvent::started:
        // One track holds the whole write.
        FireEvent(7);
        return FireEvent(9, {Short(1), Long(e.n1)});
    case CStandInEvent::creatingFolders:
        return FireEvent(8);
    case CStandInEvent::file:
        return;
    case CStandInEvent::progress:
        return FireEvent(10, {Short(1), Long(e.n1), Short(0)});
    case CStandInEvent::closing:
        return FireEvent(12, {Short(1)});
    case CStandInEvent::finished:
        return FireEvent(6);
    case CStandInEvent::aborted:
        return FireEvent(5);
    case CStandInEvent::writeError:
        return FireEvent(11, {Long(e.n1), Long(e.n2)});
    case CStandInEvent::fileError:
        return FireEvent(23, {Long(e.n1), Text(e.strText)});
    case CStandInEvent::eraseProgress:
    case CStandInEvent::eraseDone:
        return;
    }
}
