// CStandInWriterControl: what both stand-in disc writer controls share: the dispatch interface
// (the calls are checked against the control's table of DISPIDs, kinds and argument types, as a
// type library would), the window, the disc layout, the drives and trays, and the worker thread
// that writes or erases. Events reach the container's sink on the window's thread, in the order
// the worker reported them. Methods run on the thread of the window.
#pragma once

#include "mfc/ControlFactory.h"
#include "mfc/CriticalSection.h"
#include "platform/StandInEvent.h"
#include "platform/StandInWriteJob.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

class CStandInWriterControl : public IDispatch
{
public:
    // What a DISPID does; the controls name them in their tables.
    enum Operation
    {
        opVolumeLabel,
        opKeepDisc,
        opCacheImage,
        opFinalize,
        opWriteMode,
        opJoliet,
        opCloseSession,
        opDriveCount,
        opDriveName,
        opDriveModel,
        opDriveVendor,
        opSelectDrive,
        opMoveTray,
        opOpenTray,
        opCloseTray,
        opMediaType,
        opStartWriting,
        opEraseDisc,
        opAbort,
        opHasCapability,
        opFreeBlocks,
        opCapacity,
        opClearFiles,
        opAddFile,
        opImportSessions,
        opUnderrunProtection,
        opInitDrives,
        opCanErase,
        opSupportsUnderrun,
        opExtendedError,
    };
    static constexpr WORD kPut = DISPATCH_PROPERTYPUT;
    static constexpr WORD kGet = DISPATCH_PROPERTYGET;
    static constexpr WORD kCall = DISPATCH_METHOD;
    struct DispEntry
    {
        DISPID id;
        WORD wKind;        // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
        LPCSTR pszArgs;    // one VARTYPE per argument, as VTS_ strings
        VARTYPE vtResult;  // VT_EMPTY: none
        Operation op;
    };

    // IDispatch.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                        EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

protected:
    // pszName names the control in the call log ("DVD", "CD").
    CStandInWriterControl(LPCSTR pszName, const DispEntry* pTable, size_t nEntries,
                          CStandInWriteJob::FileErrorCodes codes);
    virtual ~CStandInWriterControl();

    // Makes the control's window for the container and hands out the control.
    static HRESULT CreateFor(CStandInWriterControl* pControl, const AFX_CONTROL_CREATE& create, HWND* phWnd,
                             IDispatch** ppDispatch);
    // Turns a reported event into the control's own.
    virtual void Fire(const CStandInEvent& event) = 0;
    // Calls the container's sink with the event's arguments, given in call order.
    void FireEvent(DISPID dispid, std::initializer_list<VARIANT> args = {});
    static VARIANT Short(long n);
    static VARIANT Long(long n);
    // The variant owns a new BSTR; FireEvent frees it.
    static VARIANT Text(LPCSTR psz);

private:
    HRESULT Perform(const DispEntry& entry, const VARIANTARG* pArgs, VARIANT& result);
    void LogCall(const DispEntry& entry, const VARIANTARG* pArgs) const;
    HRESULT StartWriting(VARIANT& result);
    HRESULT EraseDisc(VARIANT& result);
    HRESULT AddFile(const CString& strDiscPath, const CString& strSource, VARIANT& result);
    HRESULT MoveTray(BOOL bClose, VARIANT& result);
    // The medium of the current drive as the drive reads it now.
    long CurrentMediaType() const;
    ULONGLONG FreeBytes() const;
    // Starts the worker on a job for the drive (with the medium it holds now); FALSE while one runs.
    BOOL StartWorker(const CStandInDrive& drive, std::function<void(CStandInWriteJob&)> work);
    void StopWorker();
    void PostEvent(const CStandInEvent& event);
    void DrainEvents();
    static unsigned __stdcall WorkerProc(void* pParam);
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    LPCSTR m_pszName;
    const DispEntry* m_pTable;
    size_t m_nEntries;
    CStandInWriteJob::FileErrorCodes m_codes;
    LONG m_nRefs;
    HWND m_hWnd;
    IDispatch* m_pSink;

    // Settings made before writing.
    CString m_strLabel;
    BOOL m_bKeepDisc;
    BOOL m_bCacheImage;
    BOOL m_bImportSessions;
    BOOL m_bUnderrunProtection;
    int m_nDrive;
    std::vector<CStandInWriteJob::File> m_layout;

    // The worker: one job at a time.
    HANDLE m_hWorker;
    BOOL m_bBusy;   // from the start of a job until its last event is taken
    HANDLE m_hAbort;
    std::function<void(CStandInWriteJob&)> m_work;
    CStandInDrive m_workDrive;
    CCriticalSection m_queueLock;
    std::deque<CStandInEvent> m_queue;
};
