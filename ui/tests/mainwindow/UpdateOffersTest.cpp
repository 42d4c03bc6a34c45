// What the main dialog does with an update: newer program definitions served by http.server on
// 127.0.0.1 replace the installed ones only when they load (a damaged file leaves them as they
// were); a newer program is downloaded once the person agrees, its installer opened through the
// system actions and the window ended; the automatic check runs as often as Upgrade asks, and the
// throttled definitions check at most once a day.
#include "ui/tests/mainwindow/MainWindowFixture.h"

#include "engine/CurrentJob.h"
#include "engine/DataApplicationList.h"
#include "engine/ProjectData.h"
#include "engine/RunOptions.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/UpdateCheck.h"

#include <string>

namespace {

const time_t kNow = 1765000000;   // December 2025
const double kHour = 3600.0;
const double kDay = 86400.0;

time_t FixedNow()
{
    return kNow;
}

// The main dialog with the state of its update check in view.
class CUpdateMainDlg : public CVaultraDlg
{
public:
    bool IsCheckRunning() const { return m_pUpdateThread != nullptr; }
    bool IsNoteOpen() const { return m_pUpdateNote != nullptr; }
    WORD CheckProgramUpdates() const { return m_wCheckProgramUpdates; }
};

// A definitions file of the version, with no definition in it.
std::string DefinitionsFile(int nVersion)
{
    TempFolder scratch;
    const std::string path = scratch.PathOf("main.zpc");
    {
        CFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        CDataApplicationList list;
        list.m_nFormat = 4;
        list.m_nVersion = nVersion;
        list.m_strVersion.Format("4.0.%d", nVersion);
        list.Serialize(ar);
        ar.Close();
    }
    return ReadWholeFile(path);
}

class UpdateOffersTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The program folder of these tests: a scratch one, with its Scrivo folder.
        GetGlobals().m_settings.m_strModulePath = m_program.Path().c_str();
        m_program.MakeFolder("Scrivo");
    }
    void TearDown() override
    {
        CProjectData::SetClock(nullptr);
        SetUpdateDescriptionUrl("");
        MainWindowFixture::TearDown();
    }

    std::string Url(const char* pszName) const
    {
        return "http://127.0.0.1:" + std::to_string(m_server.GetPort()) + "/" + pszName;
    }
    std::string Installed() const { return ReadWholeFile(m_program.PathOf("Scrivo\\main.zpc")); }

    TempFolder m_program;
    TempFolder m_served;
    CPeerServer m_server{"transfer/tests/servers/http_server.py", {CPeerServer::UnixPath(m_served.Path())}};
};

}  // namespace

TEST_F(UpdateOffersTest, NewerDefinitionsReplaceTheInstalledOnesOnlyWhenTheyLoad)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    ASSERT_TRUE(WriteWholeFile(m_program.PathOf("Scrivo\\main.zpc"), DefinitionsFile(5)));
    ASSERT_TRUE(m_served.WriteBytes("v7.zpc", DefinitionsFile(7)));
    std::string damaged = DefinitionsFile(9);
    damaged.resize(damaged.size() - 3);
    ASSERT_TRUE(m_served.WriteBytes("v9.zpc", damaged));
    GetCurrentJob().SetSelectionWord(CCurrentJob::wordAppsLoaded, TRUE);
    // Only the file the server lacks brings a message (the download dialog's).
    PromptScript script;
    script.ExpectMessageBox(IDOK, "404");

    EXPECT_TRUE(m_dlg.UpdateProgramDefinitions(7, "http://example.com/info", Url("v7.zpc").c_str(), 0));
    EXPECT_EQ(DefinitionsFile(7), Installed());
    EXPECT_FALSE(GetCurrentJob().GetSelectionWord(CCurrentJob::wordAppsLoaded)) << "the programs page reloads";

    // Not newer than what is installed now: nothing is fetched.
    EXPECT_FALSE(m_dlg.UpdateProgramDefinitions(7, "http://example.com/info", Url("v9.zpc").c_str(), 0));
    EXPECT_EQ(std::string::npos, m_server.Command("requests").find("v9.zpc"));

    // Newer, but damaged: the installed definitions stay whole, nothing is left beside them.
    EXPECT_FALSE(m_dlg.UpdateProgramDefinitions(9, "http://example.com/info", Url("v9.zpc").c_str(), 0));
    EXPECT_EQ(DefinitionsFile(7), Installed());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_program.PathOf("Scrivo\\main.zpc.new").c_str()));

    // A file the server does not have.
    EXPECT_FALSE(m_dlg.UpdateProgramDefinitions(10, "http://example.com/info", Url("v10.zpc").c_str(), 0));
    EXPECT_EQ(DefinitionsFile(7), Installed());
    EXPECT_EQ(0u, script.Remaining());
}

TEST_F(UpdateOffersTest, ANewerProgramIsDownloadedItsInstallerOpenedAndTheWindowEnded)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    ASSERT_TRUE(m_served.WriteBytes("Setup5.exe", "MZ a newer installer"));
    SystemActionsRecorder recorder;
    const CString strTarget = GetCacheFolder("ZelvoSetup5.exe");
    ::DeleteFileA(strTarget);
    {
        PromptScript script;
        script.ExpectDialog("NewVersion", IDCANCEL);
        m_dlg.OfferProgramUpdate(Url("Setup5.exe").c_str(), "http://example.com/new", "ZelvoSetup5.exe");
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(recorder.Calls().empty());
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(strTarget));

    {
        PromptScript script;
        script.ExpectDialog("NewVersion", IDOK);
        m_dlg.OfferProgramUpdate(Url("Setup5.exe").c_str(), "http://example.com/new", "ZelvoSetup5.exe");
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ("MZ a newer installer", ReadWholeFile((LPCSTR)strTarget));
    std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("ShellExecute", std::string(calls[0].strAction));
    EXPECT_EQ("open", std::string(calls[0].strVerb));
    EXPECT_EQ(std::string(strTarget), std::string(calls[0].strTarget));
    EXPECT_FALSE(m_dlg.IsWindowVisible()) << "the program quits while the installer runs";
    ::DeleteFileA(strTarget);
}

TEST_F(UpdateOffersTest, TheAutomaticCheckRunsAsOftenAsThePreferenceSays)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    // Nothing to fetch: each check ends at once.
    SetUpdateDescriptionUrl(Url("update.xml").c_str());
    CProjectData::SetClock(FixedNow);
    const struct
    {
        int nUpgrade;
        double dDaysAgo;   // < 0: no time stored
        BOOL bUnattended;
        bool bChecks;
    } cases[] = {
        {1, 6.0, FALSE, false},  {1, 8.0, FALSE, true},  {2, 28.0, FALSE, false}, {2, 30.0, FALSE, true},
        {0, 100.0, FALSE, false}, {3, 100.0, FALSE, false}, {1, -1.0, FALSE, false}, {1, 8.0, TRUE, false},
    };
    CSettings& settings = GetGlobals().m_settings;
    for (const auto& c : cases) {
        settings.m_nUpgrade = c.nUpgrade;
        const DWORD dwStored = c.dDaysAgo < 0 ? 0 : (DWORD)(kNow - (time_t)(c.dDaysAgo * kDay));
        settings.m_dwLTLong = dwStored;
        GetRunOptions().bUnattended = c.bUnattended;
        GetRunOptions().bExitAfterJob = FALSE;
        CUpdateMainDlg dlg;
        {
            UnattendedPrompts prompts;
            ASSERT_TRUE(dlg.Create(IDD_VAULTRA_DIALOG));
            EXPECT_EQ(c.bChecks, dlg.IsCheckRunning()) << c.nUpgrade << " " << c.dDaysAgo;
            EXPECT_FALSE(dlg.IsNoteOpen()) << "the automatic check is silent";
            // A check, or a time that was no date, stamps the time now.
            const bool bStamped = c.bChecks || c.dDaysAgo < 0;
            EXPECT_EQ(bStamped ? (DWORD)kNow : dwStored, settings.m_dwLTLong) << c.nUpgrade << " " << c.dDaysAgo;
            PumpUntil([&] { return !dlg.IsCheckRunning(); });
            dlg.DestroyWindow();
        }
    }
    GetRunOptions() = RunOptions();
}

TEST_F(UpdateOffersTest, TheDefinitionsCheckRunsAtMostOnceADay)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    SetUpdateDescriptionUrl(Url("update.xml").c_str());
    CProjectData::SetClock(FixedNow);
    CString strNothingNew;
    strNothingNew.LoadString(IDS_UPDATE_NOTHING_NEW);
    const struct
    {
        double dHoursAgo;
        bool bStored;
        bool bChecks;
        bool bMessage;
        bool bStamped;
    } cases[] = {
        {25.0, true, true, false, true},    // more than a day: a check with its note
        {23.0, true, false, true, false},   // less: the message that nothing is new
        {24.0, true, false, true, false},
        {-2.0, true, false, true, true},    // a time still to come is set to now
        {0.0, false, false, false, true},   // no time stored: stamped, nothing else
    };
    CSettings& settings = GetGlobals().m_settings;
    for (const auto& c : cases) {
        const DWORD dwStored = c.bStored ? (DWORD)(kNow - (time_t)(c.dHoursAgo * kHour)) : 0;
        settings.m_dwLastUpdateTime = dwStored;
        CUpdateMainDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_VAULTRA_DIALOG));
        PromptScript script;
        if (c.bMessage)
            script.ExpectMessageBox(IDOK, strNothingNew);
        if (c.bChecks)
            script.ExpectMessageBox(IDOK, strNothingNew);   // the check finds nothing, and says so
        dlg.SendMessage(WM_MAIN_DEFINITIONS_CHECK);
        EXPECT_EQ(c.bChecks, dlg.IsNoteOpen() || dlg.IsCheckRunning()) << c.dHoursAgo;
        if (c.bChecks) {
            EXPECT_EQ(0, dlg.CheckProgramUpdates()) << "only the definitions are looked at";
        }
        EXPECT_EQ(c.bStamped ? (DWORD)kNow : dwStored, settings.m_dwLastUpdateTime) << c.dHoursAgo;
        PumpUntil([&] { return !dlg.IsCheckRunning() && !dlg.IsNoteOpen(); });
        EXPECT_EQ(0u, script.Remaining()) << c.dHoursAgo;
        dlg.DestroyWindow();
    }
}
