/*
 * Answers automation calls from a table of DISPIDs, keeps the settings they make, and runs a write
 * or an erase on a worker thread. Invoke checks a call against the table, logs it and passes it to
 * Perform, which carries it out or starts the worker. The worker reports through PostEvent, which
 * queues the event under m_queueLock and wakes the window. DrainEvents then takes the events on
 * the window's thread and hands them to the derived control's Fire. Destroying the window joins
 * the worker before the sink is released.
 */
#include "platform/StandInWriterControl.h"

#include "mfc/SingleLock.h"
#include "platform/StandInDiscWriters.h"
#include "platform/StandInTrayWatch.h"

#include <process.h>
#include <string.h>

#include <limits.h>

#include <algorithm>

namespace {

const char kWindowClass[] = "ZelvoStandInDiscWriter";
// Carries no data: it only wakes the window, and the events themselves wait in m_queue.
const UINT WM_STANDIN_EVENTS = WM_APP + 0x40;
const long kCapabilityUnderrun = 36;

// Automation may pass an empty string as a null BSTR, so null becomes an empty CString.
CString ArgText(const VARIANTARG& arg)
{
    return arg.bstrVal != nullptr ? CString((LPCWSTR)arg.bstrVal) : CString();
}

// VARIANT_TRUE is -1 but comes out as 1 here, so settings and the call log see a plain 0 or 1 for
// a VT_BOOL.
long ArgLong(const VARIANTARG& arg)
{
    return arg.vt == VT_I2 ? arg.iVal : arg.vt == VT_BOOL ? (arg.boolVal != VARIANT_FALSE) : arg.lVal;
}

VARIANT Bool(BOOL b)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// A disc path as the layout keeps it: below the root, no drive, no wildcards, no "..".
BOOL MakeDiscPath(const CString& strPath, CString& strDiscPath)
{
    strDiscPath = strPath;
    // Leading backslashes are dropped, so "\docs\a.txt" and "docs\a.txt" name the same place.
    strDiscPath.TrimLeft('\\');
    // A trailing backslash would name a folder, and the layout holds files only.
    if (strDiscPath.IsEmpty() || strDiscPath.FindOneOf(":*?\"<>|/") >= 0 || strDiscPath.Right(1) == "\\")
        return FALSE;
    // With a backslash at both ends, one search finds a bad part at the start, middle or end:
    // "a\..\b" becomes "\a\..\b\" and is refused, while "a..b" passes.
    CString strParts = "\\" + strDiscPath + "\\";
    return strParts.Find("\\..\\") < 0 && strParts.Find("\\.\\") < 0 && strParts.Find("\\\\") < 0;
}

}  // namespace

// The count starts at 1 for the creator's reference, which CreateFor passes on. The drive is -1
// until opSelectDrive succeeds.
CStandInWriterControl::CStandInWriterControl(LPCSTR pszName, const DispEntry* pTable, size_t nEntries,
                                             CStandInWriteJob::FileErrorCodes codes)
    : m_pszName(pszName), m_pTable(pTable), m_nEntries(nEntries), m_codes(codes), m_nRefs(1), m_hWnd(nullptr),
      m_pSink(nullptr), m_bKeepDisc(FALSE), m_bCacheImage(FALSE), m_bImportSessions(FALSE),
      m_bUnderrunProtection(FALSE), m_nDrive(-1), m_hWorker(nullptr), m_bBusy(FALSE),
      m_hAbort(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

CStandInWriterControl::~CStandInWriterControl()
{
    // DestroyWindow runs the WM_DESTROY branch of WindowProc before it returns, so the worker and
    // the sink are usually gone by the next lines. Those serve a control whose window was never
    // made.
    if (m_hWnd != nullptr)
        ::DestroyWindow(m_hWnd);
    StopWorker();
    if (m_pSink != nullptr)
        m_pSink->Release();
    ::CloseHandle(m_hAbort);
}

// Takes over the caller's reference to pControl: on success it goes out through ppDispatch without
// another AddRef, on failure it is released here.
HRESULT CStandInWriterControl::CreateFor(CStandInWriterControl* pControl, const AFX_CONTROL_CREATE& create,
                                         HWND* phWnd, IDispatch** ppDispatch)
{
    static ATOM s_atom = 0;
    // The class is registered once and shared by later controls; a failed registration leaves 0
    // and is tried again next time.
    if (s_atom == 0) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = kWindowClass;
        s_atom = ::RegisterClassA(&wc);
    }
    const RECT& rc = create.rect;
    HWND hWnd = ::CreateWindowExA(0, kWindowClass, create.lpszWindowName != nullptr ? create.lpszWindowName : "",
                                  create.dwStyle | WS_CHILD, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                  create.hWndParent, (HMENU)(UINT_PTR)create.nID, ::GetModuleHandleA(nullptr), nullptr);
    if (hWnd == nullptr) {
        pControl->Release();
        return E_FAIL;
    }
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)pControl);
    // Stored only now, so messages sent during CreateWindowExA found no control and went to
    // DefWindowProcA.
    pControl->m_hWnd = hWnd;
    pControl->m_pSink = create.pEventSink;
    // The control holds its own reference to the sink until WM_DESTROY or the destructor gives it
    // back.
    if (pControl->m_pSink != nullptr)
        pControl->m_pSink->AddRef();
    *phWnd = hWnd;
    *ppDispatch = pControl;
    return S_OK;
}

STDMETHODIMP CStandInWriterControl::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CStandInWriterControl::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CStandInWriterControl::Release()
{
    // The new count is kept in a local because the members are gone after delete.
    LONG nRefs = ::InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return (ULONG)nRefs;
}

STDMETHODIMP CStandInWriterControl::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo != nullptr)
        *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CStandInWriterControl::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

// Names cannot be looked up and there is no type information, so callers must know the DISPIDs
// beforehand.
STDMETHODIMP CStandInWriterControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

// The checks run before LogCall, so a refused call neither appears in the log nor changes any
// state.
STDMETHODIMP CStandInWriterControl::Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams,
                                           VARIANT* pResult, EXCEPINFO*, UINT* puArgErr)
{
    const DispEntry* pEntry = nullptr;
    // One DISPID may have separate rows for get and put, so the kind must match too. A caller may
    // combine flags, and the first matching row wins.
    for (size_t i = 0; i < m_nEntries && pEntry == nullptr; i++) {
        if (m_pTable[i].id == dispid && (m_pTable[i].wKind & wFlags) != 0)
            pEntry = &m_pTable[i];
    }
    if (pEntry == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    UINT nArgs = (UINT)strlen(pEntry->pszArgs);
    if (pParams == nullptr || pParams->cArgs != nArgs)
        return DISP_E_BADPARAMCOUNT;
    BOOL bPut = pEntry->wKind == DISPATCH_PROPERTYPUT;
    // Automation passes the new value of a property as one argument named DISPID_PROPERTYPUT; gets
    // and calls may name none.
    if (bPut ? pParams->cNamedArgs != 1 || pParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT
             : pParams->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    std::vector<VARIANTARG> args(nArgs);
    for (UINT i = 0; i < nArgs; i++) {
        // rgvarg holds the arguments last first. Of two, args[0] comes from rgvarg[1] and args[1]
        // from rgvarg[0]. These are shallow copies: the strings still belong to the caller and
        // must not be cleared here.
        args[i] = pParams->rgvarg[nArgs - 1 - i];
        // The type must match exactly, with no conversion: a VT_I2 where the table says VT_I4 is
        // refused. The index reported back counts in rgvarg's order, so a bad first argument of
        // two is number 1.
        if (args[i].vt != (VARTYPE)(BYTE)pEntry->pszArgs[i]) {
            if (puArgErr != nullptr)
                *puArgErr = nArgs - 1 - i;
            return DISP_E_TYPEMISMATCH;
        }
    }
    LogCall(*pEntry, args.data());
    VARIANT result;
    ::VariantInit(&result);
    HRESULT hr = Perform(*pEntry, args.data(), result);
    if (SUCCEEDED(hr) && pEntry->vtResult != VT_EMPTY && pResult != nullptr) {
        ::VariantInit(pResult);
        // Perform may produce another type than the table promises, such as the VT_R8 of
        // opCapacity. If the conversion fails, the caller gets that error although the operation
        // has already taken place.
        hr = ::VariantChangeType(pResult, &result, 0, pEntry->vtResult);
    }
    ::VariantClear(&result);
    return hr;
}

// Builds one line from name, DISPID, kind and arguments: setting property 7 of "DVD" to
// VARIANT_TRUE gives "DVD 7 put 1".
void CStandInWriterControl::LogCall(const DispEntry& entry, const VARIANTARG* pArgs) const
{
    CString strCall;
    LPCSTR pszKind = entry.wKind == DISPATCH_PROPERTYPUT ? "put" : entry.wKind == DISPATCH_PROPERTYGET ? "get" : "call";
    strCall.Format("%s %ld %s", m_pszName, (long)entry.id, pszKind);
    for (size_t i = 0; i < strlen(entry.pszArgs); i++) {
        if (pArgs[i].vt == VT_BSTR)
            strCall += " " + ArgText(pArgs[i]);
        else {
            CString strNumber;
            strNumber.Format(" %ld", ArgLong(pArgs[i]));
            strCall += strNumber;
        }
    }
    CStandInDiscWriters::Get().LogCall(strCall);
}

// Relies on Invoke having checked the count and types of pArgs. A refusal by the drive or a fault
// switch is a FALSE result with S_OK, not a failed HRESULT.
HRESULT CStandInWriterControl::Perform(const DispEntry& entry, const VARIANTARG* pArgs, VARIANT& result)
{
    CStandInDiscWriters& writers = CStandInDiscWriters::Get();
    CStandInWriterFaults faults = writers.GetFaults();
    CStandInDrive drive;
    BOOL bDrive = writers.GetDrive(m_nDrive, drive);
    BOOL bPut = entry.wKind == DISPATCH_PROPERTYPUT;
    switch (entry.op) {
    case opVolumeLabel:
        m_strLabel = ArgText(pArgs[0]);
        return S_OK;
    case opKeepDisc:
        if (bPut)
            m_bKeepDisc = ArgLong(pArgs[0]);
        else
            result = Bool(m_bKeepDisc);
        return S_OK;
    case opCacheImage:
        m_bCacheImage = ArgLong(pArgs[0]);
        return S_OK;
    case opFinalize:
    case opWriteMode:
    case opJoliet:
    case opCloseSession:
        // They change nothing that a folder could show.
        return S_OK;
    case opDriveCount:
        result = Long((long)writers.GetDrives().size());
        return S_OK;
    case opDriveName:
    case opDriveModel:
    case opDriveVendor: {
        CStandInDrive named;
        CString strText;
        // An index without a drive gives an empty text rather than an error.
        if (writers.GetDrive(ArgLong(pArgs[0]), named))
            strText = entry.op == opDriveName ? named.m_strName : entry.op == opDriveModel ? named.m_strModel
                                                                                            : named.m_strVendor;
        result = Text(strText);
        return S_OK;
    }
    case opSelectDrive: {
        CStandInDrive selected;
        // A refused selection leaves the drive chosen earlier in place.
        BOOL bOk = !faults.bFailSelectDrive && writers.GetDrive(ArgLong(pArgs[0]), selected);
        if (bOk)
            m_nDrive = ArgLong(pArgs[0]);
        result = Bool(bOk);
        return S_OK;
    }
    case opMoveTray:
        // Nonzero closes the tray and zero opens it, as the two operations below show.
        return MoveTray(ArgLong(pArgs[0]), result);
    case opOpenTray:
        return MoveTray(FALSE, result);
    case opCloseTray:
        return MoveTray(TRUE, result);
    case opMediaType:
        result = Long(CurrentMediaType());
        return S_OK;
    case opStartWriting:
        return StartWriting(result);
    case opEraseDisc:
        return EraseDisc(result);
    case opAbort:
        // A running job is only signalled and reports its own end. With no job the event is queued
        // directly, so the container still gets its answer, after this call has returned.
        if (m_bBusy)
            ::SetEvent(m_hAbort);
        else
            PostEvent(CStandInEvent{CStandInEvent::aborted, 0, 0, "", ""});
        return S_OK;
    case opHasCapability:
        result = Bool(bDrive && ArgLong(pArgs[0]) == kCapabilityUnderrun && drive.m_bUnderrunProtection);
        return S_OK;
    case opSupportsUnderrun:
        result = Bool(bDrive && drive.m_bUnderrunProtection);
        return S_OK;
    case opFreeBlocks:
        // The count is capped at LONG_MAX because the cast to long could otherwise turn it
        // negative.
        result = Long((long)std::min<ULONGLONG>(FreeBytes() / CStandInDrive::kBlockSize, LONG_MAX));
        return S_OK;
    case opCapacity: {
        // Nonzero asks for the free bytes, which are 0 with the tray open; zero asks for the
        // drive's full capacity, whatever the tray does.
        ULONGLONG nBytes = ArgLong(pArgs[0]) ? FreeBytes() : (bDrive ? drive.m_nCapacity : 0);
        result.vt = VT_R8;
        // Capped where the table returns VT_I4, as Invoke's conversion would overflow: 4700000000
        // bytes become 2147483647. Otherwise the double carries the whole number.
        result.dblVal = entry.vtResult == VT_I4 ? (double)std::min<ULONGLONG>(nBytes, LONG_MAX) : (double)nBytes;
        return S_OK;
    }
    case opClearFiles:
        // A job already running is not affected, since it writes from its own copy of the list.
        m_layout.clear();
        return S_OK;
    case opAddFile:
        return AddFile(ArgText(pArgs[0]), ArgText(pArgs[1]), result);
    case opImportSessions:
        m_bImportSessions = ArgLong(pArgs[0]);
        result = Bool(TRUE);
        return S_OK;
    case opUnderrunProtection:
        m_bUnderrunProtection = ArgLong(pArgs[0]);
        result = Bool(TRUE);
        return S_OK;
    case opInitDrives:
        result = Bool(!faults.bFailInitDrives);
        return S_OK;
    case opCanErase: {
        CStandInDrive asked;
        // Asks about the drive given, not the selected one, and says nothing of the disc in it;
        // EraseDisc checks that as well.
        result = Bool(writers.GetDrive(ArgLong(pArgs[0]), asked) && asked.m_bCanErase);
        return S_OK;
    }
    case opExtendedError:
        result = Text(faults.strExtendedError);
        return S_OK;
    }
    // Reached only by an operation that has no case above.
    return DISP_E_MEMBERNOTFOUND;
}

// An open tray counts as no medium. FreeBytes and EraseDisc go by this answer rather than by the
// drive's own field.
long CStandInWriterControl::CurrentMediaType() const
{
    CStandInDrive drive;
    CStandInDiscWriters& writers = CStandInDiscWriters::Get();
    if (!writers.GetDrive(m_nDrive, drive) || writers.IsTrayOpen(m_nDrive))
        return CStandInDrive::mediaNone;
    return drive.m_nMediaType;
}

ULONGLONG CStandInWriterControl::FreeBytes() const
{
    CStandInDrive drive;
    if (CurrentMediaType() == CStandInDrive::mediaNone || !CStandInDiscWriters::Get().GetDrive(m_nDrive, drive))
        return 0;
    // The folder is measured anew at each call, so the answer follows what a job has written so
    // far.
    ULONGLONG nUsed = CStandInWriteJob::FolderBytes(drive.m_strFolder);
    // The comparison keeps the unsigned difference from wrapping: 800 bytes used of 700 gives 0,
    // not a huge number.
    return nUsed < drive.m_nCapacity ? drive.m_nCapacity - nUsed : 0;
}

// The source must exist and be a file now, but it is not opened until the write. Adding the same
// disc path twice makes two entries, and the list stays after a write until opClearFiles.
HRESULT CStandInWriterControl::AddFile(const CString& strDiscPath, const CString& strSource, VARIANT& result)
{
    CString strPath;
    DWORD nAttributes = ::GetFileAttributesA(strSource);
    BOOL bOk = !CStandInDiscWriters::Get().GetFaults().bFailAddFile && MakeDiscPath(strDiscPath, strPath) &&
               nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (bOk)
        m_layout.push_back(CStandInWriteJob::File{strPath, strSource});
    result = Bool(bOk);
    return S_OK;
}

// TRUE means only that the worker has started; how the write ends comes as an event. An empty
// layout is refused.
HRESULT CStandInWriterControl::StartWriting(VARIANT& result)
{
    CStandInDrive drive;
    CStandInDiscWriters& writers = CStandInDiscWriters::Get();
    BOOL bOk = !writers.GetFaults().bFailStartWriting && !m_layout.empty() && writers.GetDrive(m_nDrive, drive);
    if (bOk) {
        // The lambda captures these locals by value. Naming the members in it would capture this
        // instead, and the worker would read settings that the window's thread may be changing.
        std::vector<CStandInWriteJob::File> files = m_layout;
        BOOL bImport = m_bImportSessions;
        BOOL bCache = m_bCacheImage;
        CString strLabel = m_strLabel;
        CStandInWriteJob::FileErrorCodes codes = m_codes;
        bOk = StartWorker(drive, [=](CStandInWriteJob& job) { job.Write(files, bImport, bCache, strLabel, codes); });
    }
    result = Bool(bOk);
    return S_OK;
}

HRESULT CStandInWriterControl::EraseDisc(VARIANT& result)
{
    CStandInDrive drive;
    CStandInDiscWriters& writers = CStandInDiscWriters::Get();
    BOOL bOk = !writers.GetFaults().bFailEraseDisc && writers.GetDrive(m_nDrive, drive) && drive.m_bCanErase &&
               CStandInDrive::IsRewritable(CurrentMediaType());
    if (bOk)
        bOk = StartWorker(drive, [](CStandInWriteJob& job) { job.Erase(); });
    result = Bool(bOk);
    return S_OK;
}

HRESULT CStandInWriterControl::MoveTray(BOOL bClose, VARIANT& result)
{
    CStandInDrive drive;
    CStandInDiscWriters& writers = CStandInDiscWriters::Get();
    BOOL bOk = writers.GetDrive(m_nDrive, drive);
    // The tray moves only if it is open and should close, or is closed and should open. If it is
    // already where it should be, the call succeeds without an announcement.
    if (bOk && writers.IsTrayOpen(m_nDrive) == bClose) {
        writers.SetTrayOpen(m_nDrive, !bClose);
        CStandInTrayWatch& watch = CStandInTrayWatch::Get();
        char chDrive = drive.m_strName.IsEmpty() ? '\0' : drive.m_strName.GetAt(0);
        if (bClose)
            watch.StopWatching(m_nDrive);
        else
            watch.WatchOpenTray(m_nDrive, drive.m_strFolder, chDrive);
        // The system tells the windows after the call, as a real drive's change comes.
        watch.Announce(bClose, chDrive);
    }
    result = Bool(bOk);
    return S_OK;
}

BOOL CStandInWriterControl::StartWorker(const CStandInDrive& drive, std::function<void(CStandInWriteJob&)> work)
{
    // Still set when the worker has finished but its last event has not been drained, so a new job
    // cannot overtake the old one's end.
    if (m_bBusy)
        return FALSE;
    // The last one has reported its end: it is at most returning.
    if (m_hWorker != nullptr) {
        ::WaitForSingleObject(m_hWorker, INFINITE);
        ::CloseHandle(m_hWorker);
        m_hWorker = nullptr;
    }
    ::ResetEvent(m_hAbort);
    // The worker reads m_workDrive and m_work without a lock. That holds because they are written
    // only here, after the last thread was joined and before the next one starts.
    m_workDrive = drive;
    // Fixes the medium for the whole job; moving the tray later does not change the job's copy.
    m_workDrive.m_nMediaType = CurrentMediaType();
    m_work = std::move(work);
    m_hWorker = (HANDLE)_beginthreadex(nullptr, 0, WorkerProc, this, 0, nullptr);
    // If no thread could be made the handle is null, so the control stays idle and the caller
    // reports FALSE.
    m_bBusy = m_hWorker != nullptr;
    return m_bBusy;
}

// Blocks the window's thread until the job has noticed the abort and returned. Calling it again is
// harmless, as the handle is null by then.
void CStandInWriterControl::StopWorker()
{
    if (m_hWorker == nullptr)
        return;
    ::SetEvent(m_hAbort);
    // The worker never waits for this thread: it only posts.
    ::WaitForSingleObject(m_hWorker, INFINITE);
    ::CloseHandle(m_hWorker);
    m_hWorker = nullptr;
    m_bBusy = FALSE;
    CSingleLock lock(&m_queueLock, TRUE);
    // Undelivered events are dropped, so a DrainEvents still on the stack finds the queue empty
    // and returns.
    m_queue.clear();
}

// Uses the control without a reference of its own: StopWorker joins this thread before the
// control's memory goes.
unsigned __stdcall CStandInWriterControl::WorkerProc(void* pParam)
{
    CStandInWriterControl* pThis = (CStandInWriterControl*)pParam;
    CStandInWriteJob job(pThis->m_workDrive, pThis->m_hAbort, [pThis](const CStandInEvent& event) { pThis->PostEvent(event); });
    pThis->m_work(job);
    return 0;
}

// Called on the worker, and on the window's thread for an abort without a job. One drain may take
// several events, so later wake-up messages can find the queue empty.
void CStandInWriterControl::PostEvent(const CStandInEvent& event)
{
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_queue.push_back(event);
    }
    ::PostMessageA(m_hWnd, WM_STANDIN_EVENTS, 0, 0);
}

void CStandInWriterControl::DrainEvents()
{
    for (;;) {
        CStandInEvent event;
        {
            // The lock covers only the taking of one event. Held during Fire, it could deadlock: a
            // handler that destroys the window waits for the worker, which might be waiting in
            // PostEvent for this lock.
            CSingleLock lock(&m_queueLock, TRUE);
            if (m_queue.empty())
                return;
            event = m_queue.front();
            m_queue.pop_front();
        }
        // The job is over once its last event is taken: its handler may start the next one.
        switch (event.kind) {
        // A new kind that ends a job must be listed here too, or m_bBusy stays set and StartWorker
        // refuses further jobs.
        case CStandInEvent::finished:
        case CStandInEvent::aborted:
        case CStandInEvent::writeError:
        case CStandInEvent::fileError:
        case CStandInEvent::eraseDone:
            m_bBusy = FALSE;
            break;
        default:
            break;
        }
        // A handler may run a modal wait that drains the rest meanwhile: they still come in order.
        Fire(event);
    }
}

// Takes ownership of the arguments and puts them last first, as DISPPARAMS wants them: (a, b) goes
// out with b in rgvarg[0].
void CStandInWriterControl::FireEvent(DISPID dispid, std::initializer_list<VARIANT> args)
{
    std::vector<VARIANTARG> reversed(args.begin(), args.end());
    std::reverse(reversed.begin(), reversed.end());
    if (m_pSink != nullptr) {
        DISPPARAMS params = {reversed.data(), nullptr, (UINT)reversed.size(), 0};
        m_pSink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
    // Runs without a sink too, so the strings made by Text are freed in either case.
    for (VARIANTARG& arg : reversed)
        ::VariantClear(&arg);
}

VARIANT CStandInWriterControl::Short(long n)
{
    VARIANT v;
    v.vt = VT_I2;
    // Keeps the low 16 bits only: 70000 would arrive as 4464.
    v.iVal = (short)n;
    return v;
}

VARIANT CStandInWriterControl::Long(long n)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

VARIANT CStandInWriterControl::Text(LPCSTR psz)
{
    // With length -1 the count includes the terminating null: "DVD" gives 4. SysAllocStringLen
    // gets 3 and adds room for the null itself, so the second conversion's 4 characters fit. A
    // failed count gives an empty string.
    int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
    if (v.bstrVal != nullptr && n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, psz, -1, v.bstrVal, n);
    return v;
}

LRESULT CALLBACK CStandInWriterControl::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before CreateFor has stored the control and again after WM_NCDESTROY.
    CStandInWriterControl* pThis = (CStandInWriterControl*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    if (pThis == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_STANDIN_EVENTS:
        // A handler may release the container's last reference; this one keeps the control alive
        // until the drain has returned.
        pThis->AddRef();
        pThis->DrainEvents();
        pThis->Release();
        return 0;
    case WM_DESTROY:
        // No event after the window: the container goes with it.
        pThis->StopWorker();
        if (pThis->m_pSink != nullptr)
            pThis->m_pSink->Release();
        pThis->m_pSink = nullptr;
        break;
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        // Tells the destructor that there is no window left to destroy.
        pThis->m_hWnd = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
