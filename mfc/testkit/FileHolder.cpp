/*
 * Starts this same test program again as a child that runs one helper test and keeps a file open
 * until told to let go. The path, an event tag and the share mode reach the child in an
 * environment variable, and two named events carry the signals. The child sets the first once the
 * file is open; the destructor sets the second and waits for the child to end.
 */
#include "mfc/testkit/FileHolder.h"

#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

namespace {

const char g_szHoldVariable[] = "ZELVO_TEST_HOLD_FILE";

}  // namespace

FileHolder::FileHolder(const std::string& path, const char* pszHelperTest, DWORD dwViewerShare)
{
    std::string tag = std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount());
    m_ready = ::CreateEventA(nullptr, TRUE, FALSE, ("ZelvoHoldReady-" + tag).c_str());
    m_release = ::CreateEventA(nullptr, TRUE, FALSE, ("ZelvoHoldRelease-" + tag).c_str());
    ::SetEnvironmentVariableA(g_szHoldVariable, (path + "|" + tag + "|" + std::to_string(dwViewerShare)).c_str());
    std::string command = "\"" + TestProgramPath() + "\" --gtest_filter=" + pszHelperTest;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    // The child's own test report must not mix into this program's.
    si.dwFlags = STARTF_USESTDHANDLES;
    m_bStarted = ::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi);
    ::SetEnvironmentVariableA(g_szHoldVariable, nullptr);
    HANDLE handles[2] = {m_ready, m_pi.hProcess};
    // The process handle is in the wait so that a child that ends early, its test skipped or
    // failed, is noticed at once: index 1 then answers, and m_bHolding stays false.
    m_bHolding = m_bStarted && ::WaitForMultipleObjects(2, handles, FALSE, 30000) == WAIT_OBJECT_0;
}

FileHolder::~FileHolder()
{
    ::SetEvent(m_release);
    if (m_bStarted) {
        ::WaitForSingleObject(m_pi.hProcess, 30000);
        ::CloseHandle(m_pi.hProcess);
        ::CloseHandle(m_pi.hThread);
    }
    ::CloseHandle(m_ready);
    ::CloseHandle(m_release);
}

void HoldFileForParent()
{
    char szValue[MAX_PATH + 64] = "";
    if (::GetEnvironmentVariableA(g_szHoldVariable, szValue, sizeof(szValue)) == 0)
        GTEST_SKIP() << "only run by the tests that need a file held open";
    const std::string value = szValue;
    const size_t nBar = value.find('|');
    // Windows file names cannot contain a bar. In C:\a.txt|12-34|1 the bars are at 8 and 14, so
    // the tag has 14 - 8 - 1 = 5 characters.
    const size_t nShareBar = value.rfind('|');
    const std::string path = value.substr(0, nBar);
    const std::string tag = value.substr(nBar + 1, nShareBar - nBar - 1);
    const DWORD dwViewerShare = (DWORD)std::stoul(value.substr(nShareBar + 1));
    // Share mode 0 means an exclusive reader and writer, other values a viewer that only reads.
    const DWORD dwAccess = dwViewerShare == 0 ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    HANDLE hFile = ::CreateFileA(path.c_str(), dwAccess, dwViewerShare, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    HANDLE hReady = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ("ZelvoHoldReady-" + tag).c_str());
    HANDLE hRelease = ::OpenEventA(SYNCHRONIZE, FALSE, ("ZelvoHoldRelease-" + tag).c_str());
    ASSERT_TRUE(hReady != nullptr && hRelease != nullptr);
    ::SetEvent(hReady);
    ::WaitForSingleObject(hRelease, 60000);
    ::CloseHandle(hFile);
    ::CloseHandle(hReady);
    ::CloseHandle(hRelease);
}
