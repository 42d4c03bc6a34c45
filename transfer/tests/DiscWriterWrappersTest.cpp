// CDVDWriterPro and CCDWriterXP call the controls by the DISPIDs and types of their interfaces:
// each call reaches the stand-in (which refuses any other argument type) as the line its call
// log shows, and the results come back in the wrapper's types.
#include "transfer/CDWriterXP.h"
#include "transfer/DVDWriterPro.h"

#include "mfc/ControlFactory.h"
#include "mfc/Rect.h"
#include "platform/StandInDiscWriters.h"
#include "transfer/tests/TransferTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DiscWriterWrappersTest : public ::testing::Test
{
protected:
    DiscWriterWrappersTest()
    {
        CStandInDiscWriters::Register();
        m_parent.CreateEx(0, nullptr, "wrappers", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
        m_folder.MakeFolder("disc");
        m_folder.WriteBytes("a.bin", "abc");
        CStandInDrive drive;
        drive.m_strName = "Q";
        drive.m_strVendor = "ZELVO";
        drive.m_strModel = "DVD-RW Test";
        drive.m_strFolder = (m_folder.PathOf("disc") + "\\").c_str();
        drive.m_nMediaType = CStandInDrive::mediaDVDRW;
        // 4096 blocks of 2048 bytes. The tables expect both forms back: 4096 free blocks, as the
        // disc folder is empty, and a capacity of 8388608 bytes.
        drive.m_nCapacity = 4096 * 2048;
        drive.m_bCanErase = TRUE;
        drive.m_bUnderrunProtection = TRUE;
        CStandInDiscWriters::Get().SetDrives({drive});
        CStandInDiscWriters::Get().TakeCalls();
    }
    ~DiscWriterWrappersTest() override { CStandInDiscWriters::Get().UseSystemDrives(); }

    struct Call
    {
        std::function<std::string()> call;   // the result as text
        const char* logged;
        const char* result;
    };
    // Empties the log before a row's call and takes it afterwards, so that exactly one line has to
    // have come from that call. The ASSERT guards the access to logged[0]. Some rows point logged
    // at a string built on the spot; that works because such temporaries live until the statement
    // calling Check has ended.
    void Check(const std::vector<Call>& calls)
    {
        for (const Call& c : calls) {
            SCOPED_TRACE(c.logged);
            CStandInDiscWriters::Get().TakeCalls();
            EXPECT_EQ(c.result, c.call());
            std::vector<CString> logged = CStandInDiscWriters::Get().TakeCalls();
            ASSERT_EQ(1u, logged.size());
            EXPECT_EQ(c.logged, std::string(logged[0]));
        }
    }
    static std::string Text(long n) { return std::to_string(n); }

    CWnd m_parent;
    TempFolder m_folder;
};

// The order of the rows matters. The media type is read twice: before SelectDrive it is 254,
// afterwards 3. Likewise KeepDisc is put to 0 first and then read back as 0.
TEST_F(DiscWriterWrappersTest, TheDVDControlsInterface)
{
    CDVDWriterPro dvd;
    ASSERT_TRUE(dvd.Create(WS_CHILD, CRect(0, 0, 0, 0), &m_parent, CDVDWriterPro::kControlId));
    // The control was created without WS_VISIBLE and must not show itself.
    EXPECT_FALSE(dvd.IsWindowVisible());
    std::string source = m_folder.PathOf("a.bin");
    Check({
        {[&] { dvd.SetVolumeLabel("ZBM V4.0"); return ""; }, "DVD 2 put ZBM V4.0", ""},
        {[&] { dvd.SetKeepDisc(FALSE); return ""; }, "DVD 11 put 0", ""},
        {[&] { return Text(dvd.GetKeepDisc()); }, "DVD 11 get", "0"},
        {[&] { dvd.SetCacheImage(TRUE); return ""; }, "DVD 12 put 1", ""},
        {[&] { dvd.SetFinalizeDisc(TRUE); return ""; }, "DVD 13 put 1", ""},
        {[&] { dvd.SetWriteMode(1); return ""; }, "DVD 14 put 1", ""},
        {[&] { dvd.SetJoliet(1); return ""; }, "DVD 16 put 1", ""},
        {[&] { dvd.SetCloseSession(TRUE); return ""; }, "DVD 19 put 1", ""},
        {[&] { return Text(dvd.GetDriveCount()); }, "DVD 23 call", "1"},
        {[&] { return std::string(dvd.GetDriveName(0)); }, "DVD 24 call 0", "Q"},
        {[&] { return std::string(dvd.GetDriveInfo25(0)); }, "DVD 25 call 0", "DVD-RW Test"},
        {[&] { return std::string(dvd.GetDriveInfo26(0)); }, "DVD 26 call 0", "ZELVO"},
        {[&] { return Text(dvd.GetMediaType()); }, "DVD 30 call", "254"},
        {[&] { return Text(dvd.SelectDrive(0)); }, "DVD 27 call 0", "1"},
        {[&] { return Text(dvd.GetMediaType()); }, "DVD 30 call", "3"},
        {[&] { return Text(dvd.HasCapability(36)); }, "DVD 37 call 36", "1"},
        {[&] { return Text(dvd.GetFreeBlocks()); }, "DVD 38 call", "4096"},
        {[&] { return std::to_string((long long)dvd.GetCapacity(0, 0)); }, "DVD 39 call 0 0", "8388608"},
        {[&] { dvd.ClearFiles(); return ""; }, "DVD 43 call", ""},
        {[&] { return Text(dvd.AddFile("\\a.bin", source.c_str())); }, ("DVD 49 call \\a.bin " + source).c_str(), "1"},
        {[&] { return Text(dvd.ImportSessions(TRUE)); }, "DVD 63 call 1", "1"},
        {[&] { return Text(dvd.SetUnderrunProtection(FALSE)); }, "DVD 64 call 0", "1"},
        {[&] { return Text(dvd.InitDrives(FALSE)); }, "DVD 66 call 0", "1"},
        {[&] { return Text(dvd.CanEraseDrive(0)); }, "DVD 71 call 0", "1"},
        {[&] { return Text(dvd.MoveTray(FALSE)); }, "DVD 28 call 0", "1"},
        {[&] { return Text(dvd.MoveTray(TRUE)); }, "DVD 28 call 1", "1"},
        {[&] { dvd.Abort(); return ""; }, "DVD 36 call", ""},
    });
}

// The extended error text is planted before the table runs, so that DISPID 23 has something to
// return. Here the tray has two calls, 29 to open and 30 to close, where the DVD control has one,
// 28, with a flag.
TEST_F(DiscWriterWrappersTest, TheCDControlsInterface)
{
    CCDWriterXP cd;
    ASSERT_TRUE(cd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_parent, CCDWriterXP::kControlId));
    std::string source = m_folder.PathOf("a.bin");
    CStandInWriterFaults faults;
    faults.strExtendedError = "Sense 05/24";
    CStandInDiscWriters::Get().SetFaults(faults);
    Check({
        {[&] { cd.SetKeepDisc(FALSE); return ""; }, "CD 2 put 0", ""},
        {[&] { return Text(cd.GetKeepDisc()); }, "CD 2 get", "0"},
        {[&] { cd.SetCacheImage(FALSE); return ""; }, "CD 3 put 0", ""},
        {[&] { cd.SetFinalizeDisc(TRUE); return ""; }, "CD 4 put 1", ""},
        {[&] { cd.SetCloseSession(TRUE); return ""; }, "CD 5 put 1", ""},
        {[&] { cd.SetWriteMode(1); return ""; }, "CD 7 put 1", ""},
        {[&] { cd.SetJoliet(TRUE); return ""; }, "CD 9 put 1", ""},
        {[&] { cd.SetVolumeLabel("ZBM V4.0"); return ""; }, "CD 12 put ZBM V4.0", ""},
        {[&] { return std::string(cd.GetExtendedError()); }, "CD 23 call", "Sense 05/24"},
        {[&] { return Text(cd.GetDriveCount()); }, "CD 24 call", "1"},
        {[&] { return std::string(cd.GetDriveName(0)); }, "CD 25 call 0", "Q"},
        {[&] { return Text(cd.SelectDrive(0)); }, "CD 28 call 0", "1"},
        {[&] { return Text(cd.OpenTray()); }, "CD 29 call", "1"},
        {[&] { return Text(cd.CloseTray()); }, "CD 30 call", "1"},
        {[&] { return Text(cd.GetFreeBlocks(0)); }, "CD 44 call 0", "4096"},
        {[&] { return Text(cd.GetCapacity(1, 0)); }, "CD 45 call 1 0", "8388608"},
        {[&] { cd.ClearFiles(); return ""; }, "CD 49 call", ""},
        {[&] { return Text(cd.AddFile("\\a.bin", source.c_str())); }, ("CD 55 call \\a.bin " + source).c_str(), "1"},
        {[&] { return Text(cd.ImportSessions(FALSE)); }, "CD 69 call 0", "1"},
        {[&] { return Text(cd.SetUnderrunProtection(TRUE)); }, "CD 70 call 1", "1"},
        {[&] { return Text(cd.SupportsUnderrunProtection()); }, "CD 71 call", "1"},
        {[&] { cd.Abort(); return ""; }, "CD 39 call", ""},
    });
    // The fixture's destructor resets the drives but not the faults, so the planted text is
    // cleared here.
    CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
}

// With no factory registered, Create fails and the wrapper has no control behind it. Its methods
// then have to return plain failure values: FALSE, a count of 0, mediaNone and an empty name.
TEST_F(DiscWriterWrappersTest, WithoutTheControlEveryCallFails)
{
    AFX_PFN_CREATE_CONTROL pfnOld = CControlFactory::Register(CLSID_DVDWriterControl, nullptr);
    CDVDWriterPro dvd;
    EXPECT_FALSE(dvd.Create(WS_CHILD, CRect(0, 0, 0, 0), &m_parent, CDVDWriterPro::kControlId));
    EXPECT_FALSE(dvd.InitDrives(FALSE));
    EXPECT_EQ(0, dvd.GetDriveCount());
    EXPECT_EQ(CDVDWriterPro::mediaNone, dvd.GetMediaType());
    EXPECT_TRUE(dvd.GetDriveName(0).IsEmpty());
    // Puts the former factory back for the tests that follow. The checks above are EXPECTs, which
    // do not leave the test on failure, so this line is reached even when one of them fails.
    CControlFactory::Register(CLSID_DVDWriterControl, pfnOld);
}

}  // namespace
