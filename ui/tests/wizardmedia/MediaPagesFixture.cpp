#include "ui/tests/wizardmedia/MediaPagesFixture.h"

#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "platform/StandInDiscWriters.h"
#include "resources/ResourceIds.h"

MediaPagesTest::MediaPagesTest()
{
    CSettings& settings = GetGlobals().m_settings;
    m_strModulePath = settings.m_strModulePath;
    m_nNoCDCheck = settings.m_nNoCDCheck;
    m_nEraseCD = settings.m_nEraseCD;
    // The help panes are read from Helvar.dll beside the test program.
    settings.m_strModulePath = TestProgramFolder().c_str();
    settings.m_nNoCDCheck = 1;
    settings.m_nEraseCD = 1;
    GetRunOptions().bUnattended = FALSE;
    CStandInDiscWriters::Register();
    CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
    SetWriterDrives({Drive("T", CStandInDrive::mediaDVDPlusRW, TRUE)});

    CCurrentJob& job = GetCurrentJob();
    job.CreateImageList();
    job.ResetSelection();
    job.ResetToDefaults();
    // A folder that exists, and a split size the folder page accepts.
    job.m_strFolder = "C:\\";
    job.m_strMediaSize3 = "650 MB";
}

MediaPagesTest::~MediaPagesTest()
{
    // The host goes first, while the settings and drives are still the test's. Left to the
    // member's own destruction, it would outlive this body and see them already put back.
    m_pHost.reset();
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strModulePath = m_strModulePath;
    settings.m_nNoCDCheck = m_nNoCDCheck;
    settings.m_nEraseCD = m_nEraseCD;
    // Not a saved value: a test may have set this to TRUE, and the next one must not inherit it.
    GetRunOptions().bUnattended = FALSE;
    CStandInDiscWriters::Get().SetFaults(CStandInWriterFaults());
    CStandInDiscWriters::Get().UseSystemDrives();
}

CStandInDrive MediaPagesTest::Drive(const char* pszName, long nMedia, BOOL bCanErase)
{
    CStandInDrive drive;
    drive.m_strName = pszName;
    drive.m_strVendor = "ZELVO";
    drive.m_strModel = "DVD-RW Folder";
    drive.m_strFolder = CString(pszName) + ":\\";
    drive.m_nMediaType = nMedia;
    drive.m_nCapacity = 100 * 1024 * 1024;
    drive.m_bCanErase = bCanErase;
    return drive;
}

void MediaPagesTest::SetWriterDrives(const std::vector<CStandInDrive>& drives)
{
    CStandInDiscWriters::Get().SetDrives(drives);
}

void MediaPagesTest::CreateHost()
{
    m_pHost = std::make_unique<CWizardTestHost>();
    // A failed ASSERT leaves only this method; the calling test runs on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(m_pHost->Create());
    m_pHost->ShowPage(IDD_PAGE_MEDIA_TYPE);
    ASSERT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_pHost->Current());
    ASSERT_NE(nullptr, MediaType());
}

CPage_MediaType* MediaPagesTest::MediaType() const
{
    return m_pHost->Page<CPage_MediaType>(IDD_PAGE_MEDIA_TYPE);
}

HWND MediaPagesTest::KindPage(UINT nTemplate) const
{
    return MediaType()->GetMediaPages().GetPageDlgHandle(nTemplate);
}

void MediaPagesTest::ChooseKind(UINT nRadioID)
{
    HWND hRadio = TestControl(MediaType()->m_hWnd, (int)nRadioID);
    RECT rect;
    ::GetClientRect(hRadio, &rect);
    // The button's box, at its left end.
    ASSERT_TRUE(ClickAt(hRadio, POINT{6, (rect.top + rect.bottom) / 2}));
}

std::vector<std::string> MediaPagesTest::ComboLines(HWND hPage, int nID)
{
    HWND hCombo = TestControl(hPage, nID);
    std::vector<std::string> lines;
    for (int i = 0; i < (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0); i++) {
        // CB_GETLBTEXT is told no buffer size, so a line may have at most 255 characters.
        char text[256] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, i, (LPARAM)text);
        lines.push_back(text);
    }
    return lines;
}

void MediaPagesTest::ChooseLine(HWND hPage, int nID, int nLine)
{
    ::SendMessageA(TestControl(hPage, nID), CB_SETCURSEL, nLine, 0);
    // CB_SETCURSEL does not notify the parent, so the notification a user's choice would cause is
    // sent by hand.
    SendCommand(hPage, nID, CBN_SELCHANGE);
}
