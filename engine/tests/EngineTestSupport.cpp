#include "engine/tests/EngineTestSupport.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ProjectData.h"
#include "foundation/FileLists.h"

namespace EngineTest
{

namespace {

std::string ProgramFolder()
{
    char sz[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string path(sz, n);
    return path.substr(0, path.find_last_of('\\'));
}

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

std::string FixturePath(const std::string& name)
{
    return ProgramFolder() + "\\fixtures\\project\\" + name;
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<cannot open>";
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0)
        bytes.append(buf, n);
    ::CloseHandle(h);
    return bytes;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    bool ok = bytes.empty() || (::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr) && n == bytes.size());
    ::CloseHandle(h);
    return ok;
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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
