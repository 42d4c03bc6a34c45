#include "engine/tests/EngineTestSupport.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ProjectData.h"
#include "foundation/FileLists.h"
#include "mfc/File.h"

namespace EngineTest
{

namespace {

void RemoveDataFolder()
{
    CString strFolder = GetAppDataProductFolder(nullptr);
    ASSERT_FALSE(strFolder.IsEmpty());
    DeleteTree(strFolder, TRUE, TRUE);
    ::RemoveDirectoryA(strFolder);
}

}  // namespace

time_t g_now = kMay31Noon;

time_t TestNow()
{
    return g_now;
}

std::string ProjectFixturePath(const std::string& name)
{
    return TestFixturePath("project\\" + name);
}

std::string Fixture(const std::string& name)
{
    return ReadWholeFile(TestFixturePath(name));
}

std::string StoreBytes(const std::function<void(CArchive&)>& store)
{
    TempFolder folder;
    std::string path = folder.PathOf("stream.bin");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    return ReadWholeFile(path);
}

void LoadBytes(const std::string& bytes, const std::function<void(CArchive&)>& load)
{
    TempFolder folder;
    folder.WriteBytes("stream.bin", bytes);
    CFile file(folder.PathOf("stream.bin").c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    load(ar);
    ar.Close();
}

TestHost::TestHost() : m_strTempDir(m_folder.PathOf("temp").c_str())
{
    m_folder.MakeFolder("temp");
    // The manager, made on first use, installs itself as the host: it must exist before this
    // stand-in takes its place, so that the stand-in gives the place back to it.
    GetBackupManager();
    m_pPreviousHost = SetItemJobHost(this);
}

TestHost::~TestHost()
{
    SetItemJobHost(m_pPreviousHost);
}

void TestHost::PostLogLine(LPCSTR pszText, int nTag)
{
    m_logLines.push_back(std::to_string(nTag) + ":" + pszText);
}

BOOL TestHost::ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath)
{
    m_strRoot1 = pszAppPath;
    m_strRoot2 = pszAppExePath;
    int n = strPath.Replace("$$T$$", m_folder.Path().c_str());
    n += strPath.Replace("$$P_APPPATHEXE$$", pszAppExePath);
    n += strPath.Replace("$$P_APPPATH$$", pszAppPath);
    return n > 0;
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileIdentity IdentityOf(const std::string& path)
{
    FileIdentity identity;
    // A folder opens only with backup semantics.
    HANDLE hFile = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info = {};
    EXPECT_TRUE(hFile != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(hFile, &info)) << path;
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    identity.dwVolume = info.dwVolumeSerialNumber;
    identity.dwIndexHigh = info.nFileIndexHigh;
    identity.dwIndexLow = info.nFileIndexLow;
    return identity;
}

void MakeHoursNewer(const std::string& path, int nHours)
{
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    ULONGLONG uTime = ((ULONGLONG)ft.dwHighDateTime << 32 | ft.dwLowDateTime) + 36000000000ull * (ULONGLONG)nHours;
    ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ::SetFileTime(h, nullptr, nullptr, &ft);
    ::CloseHandle(h);
}

DataFolderTest::DataFolderTest()
{
    // The process's manager, made on first use, installs itself as the item host. Made here, before
    // the fixture's own manager, it cannot take the host's place in the middle of a test (SetUp's
    // reset of the job is its first use when the test runs alone): the catalog, report and
    // temporary folder the runs reach through the host are then the fixture manager's.
    GetBackupManager();
}

void DataFolderTest::SetUp()
{
    g_now = kMay31Noon;
    CProjectData::SetClock(&TestNow);
    RemoveDataFolder();
    CreateDataFolder();
    GetCurrentJob().ResetToDefaults();
}

void DataFolderTest::TearDown()
{
    RemoveDataFolder();
    CProjectData::SetClock(nullptr);
}

}  // namespace EngineTest
