// What the engine tests share: the stored-format files made at build time beside the test
// program (fixtures\ for the catalog and program definitions, fixtures\project\ for project and
// purge files), raw file bytes, archive streams over memory, a host for the job around the items,
// the Pentra strings, a clean program data folder and a fixed clock.
#pragma once

#include "engine/ItemJobHost.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlLog.h"
#include "foundation/LogText.h"
#include "mfc/Archive.h"
#include "mfc/String.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <time.h>
#include <vector>

namespace EngineTest
{

std::string ProjectFixturePath(const std::string& name);
std::string Fixture(const std::string& name);

// The bytes a storing archive writes through the function.
std::string StoreBytes(const std::function<void(CArchive&)>& store);
// Runs the loading function over an archive of the bytes.
void LoadBytes(const std::string& bytes, const std::function<void(CArchive&)>& load);

// A job host over a temporary folder: its report is plain text and the log-window lines are kept.
class TestHost : public CItemJobHost
{
public:
    TestHost();
    ~TestHost() override;
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    CString GetBackupTempDir() override { return m_strTempDir; }
    CBackupItem* GetManagerItem() override { return m_pManager; }
    CLogText* GetReportLog() override { return &m_report; }
    void PostLogLine(LPCSTR pszText, int nTag) override;
    CString GetHeaderPassword() override { return m_strPassword; }
    BOOL ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath) override;

    TempFolder m_folder;
    CString m_strTempDir;
    CBackupItem* m_pManager = nullptr;
    CLogText m_report;
    CString m_strPassword;
    std::vector<std::string> m_logLines;
    // Replaced by ExpandProgramPath: $$T$$ by the temporary folder, the program roots as given.
    CString m_strRoot1, m_strRoot2;
    CItemJobHost* m_pPreviousHost = nullptr;
};

bool Exists(const std::string& path);
// The identity (volume serial and file index) of a file or a folder; a failed check when it
// cannot be read.
FileIdentity IdentityOf(const std::string& path);
// The file's last write hours later than now (an hour by default): an update finds it changed.
// Versions of a file written within the same seconds each take hours of their own.
void MakeHoursNewer(const std::string& path, int nHours = 1);

// 31 May 2024, 12:00:00 UTC, and a clock the tests move.
extern time_t g_now;
time_t TestNow();
const time_t kMay31Noon = 1717156800;

// A test whose program data folder starts and ends empty, with Pentra's strings and the clock.
// A fixture's own backup manager, made after this base, is the item host for the test.
class DataFolderTest : public ::testing::Test
{
protected:
    DataFolderTest();
    void SetUp() override;
    void TearDown() override;

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_scratch;
};

}  // namespace EngineTest
