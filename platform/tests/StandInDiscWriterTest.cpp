// The stand-in disc writers as a container meets them: created through their factory functions,
// called through IDispatch with the controls' argument types, reporting through the event sink
// in a real write's order, writing into a drive's folder, and telling the windows about the tray.
#include "platform/StandInCDWriter.h"
#include "platform/StandInDVDWriter.h"
#include "platform/StandInDiscWriters.h"
#include "platform/StandInWriteJob.h"

#include "mfc/Rect.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"

#include <dbt.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const UINT kControlId = 1016;

// Records every event as "dispid arg arg ...".
class RecordingSink : public IDispatch
{
public:
    std::vector<std::string> m_events;

    // Hands out itself for whatever interface is asked, which is enough for a control that reports
    // through IDispatch only.
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = this;
        return S_OK;
    }
    // The counts are constants because the sink is a member of the fixture and is not freed by
    // Release. It therefore has to outlive the control, which Destroy sees to.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* p) override
    {
        *p = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Turns one event into text, for example "14 s1 734" for event 14 with a short 1 and a long
    // 734. The s prefix lets a test catch an argument sent in the wrong integer type.
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override
    {
        std::string text = std::to_string(dispid);
        // IDispatch passes arguments last first, so counting down restores their natural order.
        // The test i-- > 0 also ends properly for an unsigned index and for no arguments.
        for (UINT i = p->cArgs; i-- > 0;) {
            const VARIANTARG& a = p->rgvarg[i];
            if (a.vt == VT_BSTR)
                text += " " + std::string(CString((LPCWSTR)a.bstrVal));
            else
                text += " " + std::string(a.vt == VT_I2 ? "s" : "") + std::to_string(a.vt == VT_I2 ? a.iVal : a.lVal);
        }
        m_events.push_back(text);
        return S_OK;
    }

    std::string Summary() const
    {
        std::string summary;
        for (const std::string& e : m_events)
            summary += (summary.empty() ? "" : "|") + e;
        return summary;
    }
    // Compares whole entries: "13" does not match an event 13 that carries arguments.
    bool Has(const std::string& e) const
    {
        for (const std::string& x : m_events) {
            if (x == e)
                return true;
        }
        return false;
    }
};

// A top-level window that hears the tray's device changes.
class CDeviceWnd : public CWnd
{
public:
    std::vector<std::string> m_changes;

protected:
    // Notes a change as text such as "removal 65536 media", where the number is the drive's bit,
    // here 1 << 16 for Q.
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
    {
        const DEV_BROADCAST_VOLUME* pVolume = (const DEV_BROADCAST_VOLUME*)dwData;
        std::string what = nEventType == DBT_DEVICEARRIVAL ? "arrival" : nEventType == DBT_DEVICEREMOVECOMPLETE ? "removal" : "other";
        // The pointer may be null and the structure may describe something else, so the volume
        // fields are read only after the type has been checked.
        if (pVolume != nullptr && pVolume->dbcv_devicetype == DBT_DEVTYP_VOLUME)
            what += " " + std::to_string(pVolume->dbcv_unitmask) + ((pVolume->dbcv_flags & DBTF_MEDIA) ? " media" : "");
        m_changes.push_back(what);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDeviceWnd, CWnd)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

VARIANT Arg(long n)
{
    // The C++ type of the argument picks the VARIANT type, and the controls check that type.
    // Callers therefore write 0L or (short)0; a plain 0 would be ambiguous between the overloads.
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}
VARIANT Arg(short n)
{
    VARIANT v;
    v.vt = VT_I2;
    v.iVal = n;
    return v;
}
VARIANT Arg(bool b)
{
    VARIANT v;
    v.vt = VT_BOOL;
    // Automation's true is -1, not 1, so the value must not simply be copied from the bool.
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT Arg(const char* psz)
{
    VARIANT v;
    v.vt = VT_BSTR;
    // Widens each char by itself without a code page, which is right for the ASCII text used here.
    // The string made from it is freed by the fixture's Invoke.
    std::wstring w(psz, psz + strlen(psz));
    v.bstrVal = ::SysAllocString(w.c_str());
    return v;
}

class StandInDiscWriterTest : public ::testing::Test
{
protected:
    // Sets up two drives: number 0 is Q with a rewritable disc of 10 MiB kept in the folder
    // "disc", number 1 is P, a copy of it without a medium. The tests address the drives by these
    // numbers.
    StandInDiscWriterTest()
    {
        m_window.CreateEx(0, nullptr, "writer test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
        m_folder.MakeFolder("disc");
        CStandInDrive rewritable;
        rewritable.m_strName = "Q";
        rewritable.m_strVendor = "ZELVO";
        rewritable.m_strModel = "DVD-RW Test";
        rewritable.m_strFolder = (m_folder.PathOf("disc") + "\\").c_str();
        rewritable.m_nMediaType = CStandInDrive::mediaDVDRW;
        rewritable.m_nCapacity = 10 * 1024 * 1024;
        rewritable.m_bCanErase = TRUE;
        CStandInDrive empty = rewritable;
        empty.m_strName = "P";
        empty.m_nMediaType = CStandInDrive::mediaNone;
        CStandInDiscWriters::Get().SetDrives({rewritable, empty});
        // The registry behind Get() is shared by all tests, so faults left over are cleared here
        // and the call log is emptied by taking it.
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        CStandInDiscWriters::Get().TakeCalls();
        m_folder.WriteBytes("a.bin", std::string(3000, 'a'));
        // Longer than 1 MiB, so that writing it gives a progress report in the middle of the file
        // as well as at its end.
        m_folder.WriteBytes("b.bin", std::string(1500000, 'b'));
    }
    // The control goes first, while the window and the sink still exist. Then the shared settings
    // go back: no hold, no faults and the system's drives.
    ~StandInDiscWriterTest() override
    {
        Destroy();
        CStandInDiscWriters::Get().SetHold(FALSE);
        CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
        CStandInDiscWriters::Get().UseSystemDrives();
    }

    // Creates one of the two controls through its factory, with the test window as parent and
    // m_sink for its events. It must run before the calls below, and Destroy before the next Make.
    void Make(bool bDvd)
    {
        AFX_CONTROL_CREATE create = {m_window.m_hWnd, CRect(0, 0, 0, 0), WS_CHILD, kControlId, nullptr, &m_sink};
        HRESULT hr = bDvd ? CStandInDVDWriter::Create(create, &m_hControl, &m_pControl)
                          : CStandInCDWriter::Create(create, &m_hControl, &m_pControl);
        ASSERT_EQ(S_OK, hr);
        // Id and DriveArg choose DISPIDs and argument types by this flag.
        m_bDvd = bDvd;
    }
    // Destroys the window and then gives up the reference. Both members are cleared, so the
    // destructor may call it again after a test has done so.
    void Destroy()
    {
        if (m_hControl != nullptr)
            ::DestroyWindow(m_hControl);
        m_hControl = nullptr;
        if (m_pControl != nullptr)
            m_pControl->Release();
        m_pControl = nullptr;
    }

    // Calls the control as a container would. It takes over the arguments and clears them, so a
    // VARIANT must not be used again after being passed in; a result asked for belongs to the
    // caller, who clears it.
    HRESULT Invoke(DISPID id, WORD kind, std::vector<VARIANT> args, VARIANT* pResult = nullptr)
    {
        // Tests list the arguments in reading order; DISPPARAMS wants them last first.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        // A property put must name its value argument with DISPID_PROPERTYPUT; a method call has
        // no named arguments.
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params = {reversed.data(), kind == DISPATCH_PROPERTYPUT ? &put : nullptr, (UINT)reversed.size(),
                             kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
        VARIANT result;
        ::VariantInit(&result);
        HRESULT hr = m_pControl->Invoke(id, IID_NULL, 0, kind, &params, &result, nullptr, nullptr);
        for (VARIANT& v : reversed)
            ::VariantClear(&v);
        if (pResult != nullptr)
            *pResult = result;
        else
            ::VariantClear(&result);
        return hr;
    }
    long CallLong(DISPID id, std::vector<VARIANT> args = {})
    {
        VARIANT result;
        EXPECT_EQ(S_OK, Invoke(id, DISPATCH_METHOD, args, &result));
        // Brings the result types together: a short is widened and a Boolean becomes 1 or 0, as
        // its stored true is -1. A test that cares about the type itself uses Invoke.
        long n = result.vt == VT_I2 ? result.iVal : result.vt == VT_BOOL ? (result.boolVal ? 1 : 0) : result.lVal;
        ::VariantClear(&result);
        return n;
    }
    std::string CallText(DISPID id, std::vector<VARIANT> args = {})
    {
        VARIANT result;
        EXPECT_EQ(S_OK, Invoke(id, DISPATCH_METHOD, args, &result));
        // A result of another type gives a marker text, so it cannot be mistaken for an empty
        // string.
        std::string text = result.vt == VT_BSTR ? std::string(CString((LPCWSTR)result.bstrVal)) : "<not text>";
        ::VariantClear(&result);
        return text;
    }
    void Put(DISPID id, VARIANT arg) { EXPECT_EQ(S_OK, Invoke(id, DISPATCH_PROPERTYPUT, {arg})); }

    // The DISPIDs of the two controls for the same calls.
    DISPID Id(DISPID dvd, DISPID cd) const { return m_bDvd ? dvd : cd; }
    // The DVD control takes the drive number as a long, the CD control as a short.
    VARIANT DriveArg(long n) const { return m_bDvd ? Arg(n) : Arg((short)n); }

    // Selects drive 0, lays out a.bin and b.bin (in a folder) and starts writing.
    void StartWrite(bool bImport = false, bool bCache = false)
    {
        // Selecting the drive comes first, as the rest applies to the selected drive. The steps
        // are the same for both controls, with Id giving each its own DISPID.
        EXPECT_EQ(1, CallLong(Id(27, 28), {DriveArg(0)}));
        Put(Id(2, 12), Arg("ZBM V4.0"));
        Put(Id(12, 3), Arg(bCache));
        CallLong(Id(63, 69), {Arg(bImport)});
        EXPECT_EQ(1, CallLong(Id(49, 55), {Arg("\\a.bin"), Arg(m_folder.PathOf("a.bin").c_str())}));
        // The path on the disc may begin with a backslash, as above, or not, as here; the folder
        // Set is not created beforehand.
        EXPECT_EQ(1, CallLong(Id(49, 55), {Arg("Set\\b.bin"), Arg(m_folder.PathOf("b.bin").c_str())}));
        // The 1 says only that the write was started. How it ends is told by the events, so each
        // test waits for one.
        EXPECT_EQ(1, CallLong(Id(31, 34)));
    }
    // An event recorded earlier satisfies the wait at once. A test that writes twice has to clear
    // m_events in between.
    bool WaitForEvent(const std::string& e) { return PumpUntil([&] { return m_sink.Has(e); }) != FALSE; }
    // Lists the names in the disc's folder with a space after each, in the order the system gives
    // them. An empty or missing folder gives an empty text.
    std::string FolderNames() const
    {
        std::string names;
        WIN32_FIND_DATAA data;
        HANDLE h = ::FindFirstFileA(m_folder.PathOf("disc\\*").c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return names;
        do {
            std::string name = data.cFileName;
            if (name != "." && name != "..")
                names += name + " ";
        } while (::FindNextFileA(h, &data));
        ::FindClose(h);
        return names;
    }

    TempFolder m_folder;
    CDeviceWnd m_window;
    RecordingSink m_sink;
    HWND m_hControl = nullptr;
    IDispatch* m_pControl = nullptr;
    bool m_bDvd = true;
};

TEST_F(StandInDiscWriterTest, DrivesAndTheirLabels)
{
    for (bool bDvd : {true, false}) {
        SCOPED_TRACE(bDvd ? "DVD" : "CD");
        Make(bDvd);
        VARIANT count;
        // Read through Invoke to see the type of the count, which CallLong would hide: a long from
        // one control, a short from the other.
        ASSERT_EQ(S_OK, Invoke(Id(23, 24), DISPATCH_METHOD, {}, &count));
        EXPECT_EQ(bDvd ? VT_I4 : VT_I2, count.vt);
        EXPECT_EQ(2, CallLong(Id(23, 24)));
        EXPECT_EQ("Q", CallText(Id(24, 25), {DriveArg(0)}));
        EXPECT_EQ("P", CallText(Id(24, 25), {DriveArg(1)}));
        // The number 2 is past the last drive: the call still succeeds and gives an empty name.
        EXPECT_EQ("", CallText(Id(24, 25), {DriveArg(2)}));
        if (bDvd) {
            EXPECT_EQ("ZELVO", CallText(26, {Arg(0L)}));
            EXPECT_EQ("DVD-RW Test", CallText(25, {Arg(0L)}));
            EXPECT_EQ(1, CallLong(71, {Arg(0L)}));
            EXPECT_EQ(1, CallLong(66, {Arg(false)}));
        }
        // Arguments of another type are refused, as the control's type library would.
        EXPECT_EQ(DISP_E_TYPEMISMATCH, Invoke(Id(24, 25), DISPATCH_METHOD, {m_bDvd ? Arg((short)0) : Arg(0L)}));
        EXPECT_EQ(DISP_E_BADPARAMCOUNT, Invoke(Id(24, 25), DISPATCH_METHOD, {}));
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND, Invoke(99, DISPATCH_METHOD, {}));
        Destroy();
    }
}

TEST_F(StandInDiscWriterTest, AWriteReportsInOrderAndFillsTheFolder)
{
    struct Case
    {
        bool bDvd;
        bool bCache;
        const char* events;
    };
    // The total is rounded up once over all bytes: 1503000 / 2048 gives 734, although the files
    // rounded singly make 2 + 733 = 735. The progress of 514 is the 2 blocks of a.bin plus the 512
    // blocks of the first MiB. With the cache on, the CD control also reports the half, 367.
    const Case cases[] = {
        // Blocks of 2048 bytes: a.bin 2, b.bin 733, both 734; progress after each MiB and file.
        {true, false, "8|9|14|15|20 a.bin 1 2|16 0 2 734|20 Set\\b.bin 2 733|16 0 514 734|16 0 734 734|17 1|13"},
        {true, true,
         "8|9|22 s0|22 s50|22 s100|14|15|20 a.bin 1 2|16 0 2 734|20 Set\\b.bin 2 733|16 0 514 734|16 0 734 734|17 1|13"},
        {false, true, "1|2|14 s1 734|15 367|15 734|7|9 s1 734|8|10 s1 2 s0|10 s1 514 s0|10 s1 734 s0|12 s1|6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        // The sink serves all the cases, and Summary compares everything recorded since this
        // point.
        m_sink.m_events.clear();
        Make(c.bDvd);
        StartWrite(false, c.bCache);
        // The last event of a finished write is 13 from the DVD control and 6 from the CD control.
        ASSERT_TRUE(WaitForEvent(c.bDvd ? "13" : "6"));
        EXPECT_EQ(c.events, m_sink.Summary());
        EXPECT_EQ(std::string(3000, 'a'), m_folder.ReadBytes("disc\\a.bin"));
        EXPECT_EQ(std::string(1500000, 'b'), m_folder.ReadBytes("disc\\Set\\b.bin"));
        // The label set by StartWrite ends up in a file of its own beside the data.
        EXPECT_EQ("ZBM V4.0", m_folder.ReadBytes("disc\\.windows-label"));
        Destroy();
    }
}

TEST_F(StandInDiscWriterTest, ASessionWithoutTheEarlierOnesHidesThem)
{
    Make(true);
    m_folder.WriteBytes("disc\\old.zbm", "old");
    // With the import, the file of the earlier session stays on the disc next to the new ones.
    StartWrite(true);
    ASSERT_TRUE(WaitForEvent("13"));
    EXPECT_EQ("old", m_folder.ReadBytes("disc\\old.zbm"));
    // Without this the 13 of the first write would end the second wait before anything was
    // written.
    m_sink.m_events.clear();
    Invoke(43, DISPATCH_METHOD, {});
    StartWrite(false);
    ASSERT_TRUE(WaitForEvent("13"));
    // The second write leaves the import out: the old file is gone from the folder, and ReadBytes
    // gives its text for a file it cannot open.
    EXPECT_EQ("<cannot open>", m_folder.ReadBytes("disc\\old.zbm"));
    EXPECT_EQ(std::string(3000, 'a'), m_folder.ReadBytes("disc\\a.bin"));
}

TEST_F(StandInDiscWriterTest, WhatCannotBeWritten)
{
    Make(true);
    EXPECT_EQ(1, CallLong(27, {Arg(0L)}));
    // Nothing laid out, a source that is not there, a path that leaves the disc.
    EXPECT_EQ(0, CallLong(31));
    EXPECT_EQ(0, CallLong(49, {Arg("\\x.bin"), Arg(m_folder.PathOf("missing.bin").c_str())}));
    EXPECT_EQ(0, CallLong(49, {Arg("..\\x.bin"), Arg(m_folder.PathOf("a.bin").c_str())}));
    EXPECT_EQ(0, CallLong(49, {Arg("C:\\x.bin"), Arg(m_folder.PathOf("a.bin").c_str())}));

    // More than the medium holds.
    CStandInDrive drive;
    ASSERT_TRUE(CStandInDiscWriters::Get().GetDrive(0, drive));
    // Enough for a.bin alone but not for the 1503000 bytes of both files.
    drive.m_nCapacity = 1000000;
    CStandInDrive none;
    CStandInDiscWriters::Get().GetDrive(1, none);
    // SetDrives takes the whole list, so the second drive is read first and passed back unchanged.
    CStandInDiscWriters::Get().SetDrives({drive, none});
    StartWrite();
    ASSERT_TRUE(WaitForEvent("18 3 1021 Write failed Sense 1021"));
    // In a write that succeeds 14 comes before the first file. Its absence shows that the size was
    // refused before any file was begun.
    EXPECT_FALSE(m_sink.Has("14"));

    // No medium.
    m_sink.m_events.clear();
    Invoke(43, DISPATCH_METHOD, {});
    EXPECT_EQ(1, CallLong(27, {Arg(1L)}));
    // 254 stands for a drive without a medium; the tray test gets the same value while the tray is
    // open.
    EXPECT_EQ(254, CallLong(30));
    EXPECT_EQ(1, CallLong(49, {Arg("\\a.bin"), Arg(m_folder.PathOf("a.bin").c_str())}));
    // Starting succeeds even without a medium, and the failure arrives as an event.
    EXPECT_EQ(1, CallLong(31));
    ASSERT_TRUE(WaitForEvent("18 3 1033 Write failed Sense 1033"));
}

TEST_F(StandInDiscWriterTest, FaultsATestSets)
{
    // The two counts are 1 each, so each fault strikes once. Three writes follow: the first meets
    // the file error, the second the writing error, the third none.
    CStandInWriterFaults faults;
    faults.nWriteErrors = 1;
    faults.nWriteErrorCode = 3;
    faults.nWriteErrorSense = 1008;
    faults.nFileErrors = 1;
    faults.nFileErrorCode = 2;
    faults.strExtendedError = "Sense key 5";
    CStandInDiscWriters::Get().SetFaults(faults);
    Make(false);
    // The file error comes first, on the first file; the write stops there.
    StartWrite();
    // The event carries the error code set above and the path of the source file, not the path on
    // the disc.
    ASSERT_TRUE(WaitForEvent("23 2 " + m_folder.PathOf("a.bin")));
    EXPECT_FALSE(m_sink.Has("6"));
    // Then the writing error, after the first file.
    m_sink.m_events.clear();
    // On the CD control 49 takes no arguments and stands where the DVD tests call 43; on the DVD
    // control the same number adds a file.
    Invoke(49, DISPATCH_METHOD, {});
    StartWrite();
    ASSERT_TRUE(WaitForEvent("11 3 1008"));
    EXPECT_FALSE(m_sink.Has("6"));
    EXPECT_EQ("Sense key 5", CallText(23));
    // Used up: the next write goes through.
    m_sink.m_events.clear();
    Invoke(49, DISPATCH_METHOD, {});
    StartWrite();
    ASSERT_TRUE(WaitForEvent("6"));

    // Starting from a fresh structure drops the counts used before. These three are switches and
    // stay in force until the faults are set again.
    faults = CStandInWriterFaults();
    faults.bFailSelectDrive = TRUE;
    faults.bFailAddFile = TRUE;
    faults.bFailStartWriting = TRUE;
    CStandInDiscWriters::Get().SetFaults(faults);
    // A refused call gives 0 as its result while the HRESULT is still S_OK, which CallLong checks.
    EXPECT_EQ(0, CallLong(28, {Arg((short)0)}));
    EXPECT_EQ(0, CallLong(55, {Arg("\\a.bin"), Arg(m_folder.PathOf("a.bin").c_str())}));
    EXPECT_EQ(0, CallLong(34));
}

TEST_F(StandInDiscWriterTest, AbortStopsAHeldWrite)
{
    // The hold must be set before the write starts; the fixture's destructor takes it off again.
    CStandInDiscWriters::Get().SetHold(TRUE);
    Make(true);
    StartWrite();
    // The held write gets as far as the progress after the first file and does not finish by
    // itself, so the abort is sure to meet a running write.
    ASSERT_TRUE(WaitForEvent("16 0 2 734"));
    EXPECT_FALSE(m_sink.Has("13"));
    Invoke(36, DISPATCH_METHOD, {});
    ASSERT_TRUE(WaitForEvent("12"));
    EXPECT_FALSE(m_sink.Has("13"));
    // Abort when nothing is written still tells the container.
    m_sink.m_events.clear();
    Invoke(36, DISPATCH_METHOD, {});
    ASSERT_TRUE(WaitForEvent("12"));
}

TEST_F(StandInDiscWriterTest, EraseAndTray)
{
    Make(true);
    m_folder.WriteBytes("disc\\old.zbm", "old");
    m_folder.WriteBytes("disc\\.windows-label", "OLD");
    EXPECT_EQ(1, CallLong(27, {Arg(0L)}));
    // Call 30 gives the type of the medium in the selected drive, here the rewritable DVD of drive
    // 0.
    EXPECT_EQ(3, CallLong(30));
    EXPECT_EQ(1, CallLong(32, {Arg(true)}));
    ASSERT_TRUE(WaitForEvent("11"));
    EXPECT_EQ("10 s0|10 s100|11", m_sink.Summary());
    // Erasing takes the label file away together with the data.
    EXPECT_EQ("", FolderNames());

    // The tray: the medium goes and comes back, and the program's top-level windows hear it.
    const std::string unit = std::to_string(1 << ('Q' - 'A'));
    // False opens the tray and true closes it. While it is open there is no medium to be found and
    // erasing is refused.
    EXPECT_EQ(1, CallLong(28, {Arg(false)}));
    EXPECT_EQ(254, CallLong(30));
    EXPECT_EQ(0, CallLong(32, {Arg(true)}));
    // The change reaches the window through the message loop, so the test pumps until exactly one
    // has been noted.
    ASSERT_TRUE(PumpUntil([&] { return m_window.m_changes.size() == 1; }));
    EXPECT_EQ(1, CallLong(28, {Arg(true)}));
    ASSERT_TRUE(PumpUntil([&] { return m_window.m_changes.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"removal " + unit + " media", "arrival " + unit + " media"}), m_window.m_changes);
    EXPECT_EQ(3, CallLong(30));

    // A person at the open tray takes the disc out and puts another in: the tray is pushed in,
    // the disc read and its arrival heard, with no call of the program.
    m_folder.WriteBytes("disc\\written.zbm", "written");
    EXPECT_EQ(1, CallLong(28, {Arg(false)}));
    ASSERT_TRUE(PumpUntil([&] { return m_window.m_changes.size() == 3; }));
    EXPECT_EQ(254, CallLong(30));
    // Moving the file out of the disc's folder plays the part of changing the disc. The arrival
    // that follows must come from this alone.
    ASSERT_TRUE(::MoveFileA(m_folder.PathOf("disc\\written.zbm").c_str(), m_folder.PathOf("shelf.zbm").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return m_window.m_changes.size() == 4; }));
    EXPECT_EQ("arrival " + unit + " media", m_window.m_changes[3]);
    EXPECT_EQ(3, CallLong(30));
    EXPECT_FALSE(CStandInDiscWriters::Get().IsTrayOpen(0));

    // Write-once media are not erased.
    CStandInDiscWriters::Get().SetMedia(0, CStandInDrive::mediaDVDR);
    EXPECT_EQ(0, CallLong(32, {Arg(true)}));
}

TEST_F(StandInDiscWriterTest, CapacityAndTheCallLog)
{
    // Exactly 10 blocks, so no rounding enters the figures: 10485760 - 20480 = 10465280 bytes
    // free, or 5110 blocks.
    m_folder.WriteBytes("disc\\used.bin", std::string(2048 * 10, 'u'));
    for (bool bDvd : {true, false}) {
        Make(bDvd);
        CallLong(Id(27, 28), {DriveArg(0)});
        const long nFree = 10 * 1024 * 1024 - 2048 * 10;
        if (bDvd) {
            EXPECT_EQ(nFree / 2048, CallLong(38));
            VARIANT bytes;
            ASSERT_EQ(S_OK, Invoke(39, DISPATCH_METHOD, {Arg(1L), Arg(0L)}, &bytes));
            // The DVD control gives bytes as a double, while the CD control's answer below is read
            // as a long.
            EXPECT_EQ(VT_R8, bytes.vt);
            EXPECT_EQ((double)nFree, bytes.dblVal);
        } else {
            EXPECT_EQ(nFree / 2048, CallLong(44, {Arg(0L)}));
            EXPECT_EQ(nFree, CallLong(45, {Arg(1L), Arg(0L)}));
            // With 0 as the first argument the answer is the whole capacity, not what is left of
            // it.
            EXPECT_EQ(10 * 1024 * 1024, CallLong(45, {Arg(0L), Arg(0L)}));
        }
        Destroy();
    }
    std::vector<CString> calls = CStandInDiscWriters::Get().TakeCalls();
    // Three calls on the DVD control (27, 38, 39) and four on the CD control (28, 44 and 45
    // twice). Another call in the loop changes this number and perhaps the positions checked
    // below.
    ASSERT_EQ(7u, calls.size());
    EXPECT_EQ("DVD 27 call 0", std::string(calls[0]));
    EXPECT_EQ("DVD 39 call 1 0", std::string(calls[2]));
    EXPECT_EQ("CD 28 call 0", std::string(calls[3]));
}

// A program started with a disc size in its environment has blank discs of that size in the
// system's CD-ROM drives: up to a CD's room a rewritable CD, above it a rewritable DVD, whose room
// the DVD control gives whole (the CD control's is a 32-bit value: a disc of 2,400,000,000 bytes
// read through it showed 2 GiB).
TEST_F(StandInDiscWriterTest, TheDiscSizeOfTheEnvironmentGivesACdOrADvdOfThatRoom)
{
    if (::GetDriveTypeA("S:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "the test environment has no CD-ROM drive S:";
    struct Case
    {
        const char* pszBytes;
        ULONGLONG uBytes;
        long nMedium;
    };
    // The rows lie on both sides of the limit between CD and DVD. 2400000000 is past the largest
    // signed 32-bit value, 2147483647, and 4700372992 is past the unsigned one as well.
    const Case cases[] = {
        {"3000000", 3000000, CStandInDrive::mediaCDRW},
        {"700000000", 700000000, CStandInDrive::mediaCDRW},
        {"2400000000", 2400000000ull, CStandInDrive::mediaDVDRW},
        {"4700372992", 4700372992ull, CStandInDrive::mediaDVDRW},
    };
    for (const Case& c : cases) {
        ::SetEnvironmentVariableA("ZELVO_STANDIN_DISC_BYTES", c.pszBytes);
        // The size is picked up while this call runs. The variable is removed right after it, so
        // the destructor's own call finds the environment without it.
        CStandInDiscWriters::Get().UseSystemDrives();
        ::SetEnvironmentVariableA("ZELVO_STANDIN_DISC_BYTES", nullptr);
        std::vector<CStandInDrive> drives = CStandInDiscWriters::Get().GetDrives();
        ASSERT_FALSE(drives.empty()) << c.pszBytes;
        EXPECT_EQ(c.nMedium, drives[0].m_nMediaType) << c.pszBytes;
        EXPECT_EQ(c.uBytes, drives[0].m_nCapacity) << c.pszBytes;
        Make(true);
        EXPECT_EQ(1, CallLong(27, {Arg(0L)}));
        EXPECT_EQ(c.nMedium, CallLong(30));
        VARIANT bytes;
        ASSERT_EQ(S_OK, Invoke(39, DISPATCH_METHOD, {Arg(1L), Arg(0L)}, &bytes));
        // What the system's drive already holds is taken off, so the test does not need S: to be
        // empty.
        EXPECT_EQ((double)(c.uBytes - CStandInWriteJob::FolderBytes("S:\\")), bytes.dblVal) << c.pszBytes;
        Destroy();
    }
}

}  // namespace
