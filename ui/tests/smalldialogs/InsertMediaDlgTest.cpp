// The insert-medium dialog: while it waits only an arrival of a medium in the awaited drive ends
// it (a broadcast of another kind of device is never read as a volume); after the wait, or
// without it, its buttons answer.
#include "ui/dialogs/InsertMediaDlg.h"

#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/smalldialogs/DialogWatch.h"

#include <gtest/gtest.h>

#include <dbt.h>

namespace {

// The broadcast of another kind of device whose bytes, read as a volume's, would name R: with a
// medium in it.
struct PortBroadcast
{
    DEV_BROADCAST_HDR header;
    DWORD dwLooksLikeMask;
    WORD wLooksLikeFlags;
    char szName[16];
};

PortBroadcast Port()
{
    PortBroadcast port = {};
    port.header.dbch_size = sizeof(port);
    port.header.dbch_devicetype = DBT_DEVTYP_PORT;
    port.dwLooksLikeMask = 1u << ('R' - 'A');
    port.wLooksLikeFlags = DBTF_MEDIA;
    return port;
}

BOOL ButtonShown(HWND hDlg, int nID)
{
    return ::IsWindowVisible(TestControl(hDlg, nID));
}

class InsertMediaDlgTest : public ::testing::Test
{
protected:
    CTestResourceModule m_pentra{"Pentra.dll"};
};

TEST_F(InsertMediaDlgTest, WhileWaitingOnlyAMediumInTheAwaitedDriveEndsIt)
{
    CInsertMediaDlg dlg;
    dlg.m_strMessage = "Insert disk 2 of the backup.";
    // Named in lower case, and any path on the drive; a drive with no medium in it.
    dlg.m_strPath = "q:\\Backups\\Nightly";
    INT_PTR nResult = RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
        EXPECT_EQ("Insert disk 2 of the backup.", std::string(GetControlText(hDlg, IDC_INSERT_MEDIA_TEXT)));
        EXPECT_FALSE(ButtonShown(hDlg, IDOK));
        EXPECT_FALSE(ButtonShown(hDlg, IDCANCEL));
        Shoot(hDlg, "dialog_358_insert_medium_waiting");
        PortBroadcast port = Port();
        DEV_BROADCAST_VOLUME other = VolumeBroadcast('S', DBTF_MEDIA);
        DEV_BROADCAST_VOLUME newDrive = VolumeBroadcast('Q', 0);
        DEV_BROADCAST_VOLUME gone = VolumeBroadcast('Q', DBTF_MEDIA);
        const struct
        {
            WPARAM nEvent;
            const void* pData;
            const char* what;
        } ignored[] = {
            {DBT_DEVICEARRIVAL, &port, "a port, its bytes looking like Q:"},
            {DBT_DEVICEARRIVAL, &other, "a medium in another drive"},
            {DBT_DEVICEARRIVAL, &newDrive, "a new drive Q:, no medium"},
            {DBT_DEVICEREMOVECOMPLETE, &gone, "the medium of Q: taken out"},
            {DBT_DEVICEARRIVAL, nullptr, "an arrival without a broadcast"},
        };
        for (const auto& c : ignored) {
            ::SendMessageA(hDlg, WM_DEVICECHANGE, c.nEvent, (LPARAM)c.pData);
            EXPECT_TRUE(::IsWindowVisible(hDlg)) << c.what;
        }
        // Escape and the close box do nothing while it waits.
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        ::SendMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        DEV_BROADCAST_VOLUME awaited = VolumeBroadcast('Q', DBTF_MEDIA);
        ::SendMessageA(hDlg, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&awaited);
    });
    EXPECT_EQ(IDOK, nResult);
}

// A drive that holds a medium already (the disc drive S:, a folder that reads back) lets the
// person answer at once; the arrival of a medium still ends the wait by itself.
TEST_F(InsertMediaDlgTest, ADriveWithAMediumInItCanBeAnsweredAtOnce)
{
    for (bool bArrival : {false, true}) {
        CInsertMediaDlg dlg;
        dlg.m_strMessage = "Please insert medium number 2 into the drive, then click OK.";
        dlg.m_strPath = "S:\\";
        INT_PTR nResult = RunDialog([&] { return dlg.DoModal(); }, [bArrival](HWND hDlg) {
            EXPECT_TRUE(ButtonShown(hDlg, IDOK));
            EXPECT_TRUE(ButtonShown(hDlg, IDCANCEL));
            if (bArrival) {
                DEV_BROADCAST_VOLUME awaited = VolumeBroadcast('S', DBTF_MEDIA);
                ::SendMessageA(hDlg, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&awaited);
            } else {
                ClickButton(hDlg, IDOK);
            }
        });
        EXPECT_EQ(IDOK, nResult) << bArrival;
    }
}

TEST_F(InsertMediaDlgTest, AfterTheWaitItsButtonsAnswer)
{
    for (int nButton : {IDOK, IDCANCEL}) {
        CInsertMediaDlg dlg;
        dlg.m_strMessage = "Insert the next disc.";
        dlg.m_strPath = "S:\\";
        INT_PTR nResult = RunDialog([&] { return dlg.DoModal(); }, [nButton](HWND hDlg) {
            ::SendMessageA(hDlg, WM_TIMER, CInsertMediaDlg::kButtonsTimer, 0);
            EXPECT_TRUE(ButtonShown(hDlg, IDOK));
            EXPECT_TRUE(ButtonShown(hDlg, IDCANCEL));
            if (nButton == IDCANCEL)
                Shoot(hDlg, "dialog_358_insert_medium_buttons");
            ClickButton(hDlg, nButton);
        });
        EXPECT_EQ(nButton, nResult);
    }
}

TEST_F(InsertMediaDlgTest, WithoutTheWaitArrivalsAreIgnoredAndTheButtonsShowAtOnce)
{
    CInsertMediaDlg dlg;
    dlg.m_strPath = "R:\\";
    dlg.m_bWait = FALSE;
    INT_PTR nResult = RunDialog([&] { return dlg.DoModal(); }, [](HWND hDlg) {
        EXPECT_TRUE(ButtonShown(hDlg, IDOK));
        EXPECT_FALSE(::IsWindowVisible(TestControl(hDlg, IDC_INSERT_MEDIA_WAIT)));
        DEV_BROADCAST_VOLUME awaited = VolumeBroadcast('R', DBTF_MEDIA);
        ::SendMessageA(hDlg, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&awaited);
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, nResult);
}

}  // namespace
