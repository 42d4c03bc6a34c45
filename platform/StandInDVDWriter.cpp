/*
 * Gives the shared writer control its DVD face: the dispatch numbers it answers to and the event
 * numbers it reports with. Create builds the object and hands it to CreateFor, while the
 * constructor passes the dispatch table to the base class. Reports travel the other way: a
 * CStandInEvent reaches Fire, which picks a DISPID and packs the event's fields into the
 * arguments. No state is kept at this level.
 */
#include "platform/StandInDVDWriter.h"

#include "mfc/OleControlSite.h"

namespace {

typedef CStandInWriterControl C;

// A row ties a DISPID and the way it is invoked to its argument types, its result type and an
// operation. A property that is both put and read needs two rows, as 11 has. Adjacent VTS strings
// join into one, so opCapacity takes two longs.
const C::DispEntry kDvdTable[] = {
    {2, C::kPut, VTS_BSTR, VT_EMPTY, C::opVolumeLabel},
    {11, C::kPut, VTS_BOOL, VT_EMPTY, C::opKeepDisc},
    {11, C::kGet, VTS_NONE, VT_BOOL, C::opKeepDisc},
    {12, C::kPut, VTS_BOOL, VT_EMPTY, C::opCacheImage},
    {13, C::kPut, VTS_BOOL, VT_EMPTY, C::opFinalize},
    {14, C::kPut, VTS_I4, VT_EMPTY, C::opWriteMode},
    {16, C::kPut, VTS_I4, VT_EMPTY, C::opJoliet},
    {19, C::kPut, VTS_BOOL, VT_EMPTY, C::opCloseSession},
    {23, C::kCall, VTS_NONE, VT_I4, C::opDriveCount},
    {24, C::kCall, VTS_I4, VT_BSTR, C::opDriveName},
    {25, C::kCall, VTS_I4, VT_BSTR, C::opDriveModel},
    {26, C::kCall, VTS_I4, VT_BSTR, C::opDriveVendor},
    {27, C::kCall, VTS_I4, VT_BOOL, C::opSelectDrive},
    {28, C::kCall, VTS_BOOL, VT_BOOL, C::opMoveTray},
    {30, C::kCall, VTS_NONE, VT_I4, C::opMediaType},
    {31, C::kCall, VTS_NONE, VT_BOOL, C::opStartWriting},
    {32, C::kCall, VTS_BOOL, VT_BOOL, C::opEraseDisc},
    {36, C::kCall, VTS_NONE, VT_EMPTY, C::opAbort},
    {37, C::kCall, VTS_I4, VT_BOOL, C::opHasCapability},
    {38, C::kCall, VTS_NONE, VT_I4, C::opFreeBlocks},
    {39, C::kCall, VTS_I4 VTS_I4, VT_R8, C::opCapacity},
    {43, C::kCall, VTS_NONE, VT_EMPTY, C::opClearFiles},
    {49, C::kCall, VTS_BSTR VTS_BSTR, VT_BOOL, C::opAddFile},
    {63, C::kCall, VTS_BOOL, VT_BOOL, C::opImportSessions},
    {64, C::kCall, VTS_BOOL, VT_BOOL, C::opUnderrunProtection},
    {66, C::kCall, VTS_BOOL, VT_BOOL, C::opInitDrives},
    {71, C::kCall, VTS_I4, VT_BOOL, C::opCanErase},
};

}  // namespace

// The row count is computed from the array, so adding a row needs no second number kept in step.
CStandInDVDWriter::CStandInDVDWriter()
    : CStandInWriterControl("DVD", kDvdTable, sizeof(kDvdTable) / sizeof(kDvdTable[0]), {0, 2})
{
}

HRESULT CStandInDVDWriter::Create(const AFX_CONTROL_CREATE& create, HWND* phWnd, IDispatch** ppDispatch)
{
    return CreateFor(new CStandInDVDWriter, create, phWnd, ppDispatch);
}

void CStandInDVDWriter::Fire(const CStandInEvent& e)
{
    switch (e.kind) {
    case CStandInEvent::phase1:
        return FireEvent(8);
    case CStandInEvent::phase2:
        return FireEvent(9);
    case CStandInEvent::cacheTotal:
        return FireEvent(22, {Short(0)});
    case CStandInEvent::cacheProgress:
        // Blocks become a percentage: 1000 of 4000 gives 25. When there is nothing to cache n2 is
        // 0, and 100 is sent rather than dividing by it.
        return FireEvent(22, {Short(e.n2 > 0 ? e.n1 * 100 / e.n2 : 100)});
    case CStandInEvent::started:
        return FireEvent(14);
    case CStandInEvent::creatingFolders:
        return FireEvent(15);
    case CStandInEvent::file:
        return FireEvent(20, {Text(e.strText), Long(e.n1), Long(e.n2)});
    case CStandInEvent::progress:
        return FireEvent(16, {Long(0), Long(e.n1), Long(e.n2)});
    case CStandInEvent::closing:
        return FireEvent(17, {Long(1)});
    case CStandInEvent::finished:
        return FireEvent(13);
    case CStandInEvent::aborted:
        return FireEvent(12);
    case CStandInEvent::writeError:
        return FireEvent(18, {Long(e.n1), Long(e.n2), Text(e.strText), Text(e.strText2)});
    case CStandInEvent::fileError:
        return FireEvent(21, {Long(e.n1), Text(e.strText), Long(0)});
    case CStandInEvent::eraseProgress:
        return FireEvent(10, {Short(e.n1)});
    case CStandInEvent::eraseDone:
        return FireEvent(11);
    }
}
