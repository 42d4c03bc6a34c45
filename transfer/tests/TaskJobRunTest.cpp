// Work items that Wine's Task Scheduler really starts: a recorder shows the command line and the
// folder a scheduled program gets, and the real Vaultra.exe, scheduled as the schedule record
// does it, runs its job and ends by itself. Every wait is bounded; the items are deleted.
#include "transfer/TaskJob.h"

#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"
#include "transfer/tests/TaskJobTestSupport.h"

#include <tlhelp32.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const char kRecorderItem[] = "ZBM_TransferTest Recorder";
const char kVaultraItem[] = "ZBM_TransferTest Vaultra";
const char kParameters[] = "-e -job \"Nightly\" ";
const char kVaultraKey[] = "SOFTWARE\\Zelvo-Soft\\Vaultra4";
const char kVaultraMainKey[] = "SOFTWARE\\Zelvo-Soft\\Vaultra4\\Main";
const UINT kLookAgainMs = 100;
// A trigger at the next minute (or the one after) fires within 70 s of being saved.
const DWORD kTriggerWaitMs = 100000;

SYSTEMTIME InMinutes(int nMinutes)
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    FILETIME time;
    ::SystemTimeToFileTime(&now, &time);
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    value.QuadPart += (ULONGLONG)nMinutes * 60 * 10000000;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    SYSTEMTIME later;
    ::FileTimeToSystemTime(&time, &later);
    return later;
}

// Pumps until the condition holds, looking again every 100 ms (nothing of another process wakes
// this thread); FALSE after dwTimeoutMs.
bool WaitFor(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, kLookAgainMs, nullptr);
    BOOL bDone = PumpUntil(condition, dwTimeoutMs);
    ::KillTimer(nullptr, nTimer);
    return bDone != FALSE;
}

// The ids of the running processes started from the program file.
std::vector<DWORD> ProcessesOf(const std::string& program)
{
    std::vector<DWORD> ids;
    HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = ::Process32First(hSnapshot, &entry); bMore; bMore = ::Process32Next(hSnapshot, &entry)) {
        HANDLE hProcess = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        char szPath[MAX_PATH] = "";
        DWORD nSize = MAX_PATH;
        if (hProcess != nullptr && ::QueryFullProcessImageNameA(hProcess, 0, szPath, &nSize) &&
            lstrcmpiA(szPath, program.c_str()) == 0)
            ids.push_back(entry.th32ProcessID);
        if (hProcess != nullptr)
            ::CloseHandle(hProcess);
    }
    ::CloseHandle(hSnapshot);
    return ids;
}

long ReadRunCounter()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueA(HKEY_CURRENT_USER, kVaultraMainKey, "RunT", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return -1;
    return (long)value;
}

class TaskJobRunTest : public WorkItemsTest
{
protected:
    TaskJobRunTest() : WorkItemsTest({kRecorderItem, kVaultraItem}) { ::RegDeleteTreeA(HKEY_CURRENT_USER, kVaultraKey); }
    ~TaskJobRunTest() override
    {
        // A program the scheduler started and that did not end in time is ended here.
        for (const std::string& program : m_programs) {
            for (DWORD id : ProcessesOf(program)) {
                HANDLE hProcess = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
                if (hProcess != nullptr) {
                    ::TerminateProcess(hProcess, 99);
                    ::WaitForSingleObject(hProcess, kWindowWaitMs);
                    ::CloseHandle(hProcess);
                }
            }
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kVaultraKey);
    }

    // A copy of a built program (with the files it needs) in a folder of its own.
    std::string CopyProgram(const std::string& folder, const std::vector<std::string>& files)
    {
        m_folder.MakeFolder("program");
        for (const std::string& file : files) {
            std::string name = file.substr(file.rfind('\\') + 1);
            EXPECT_TRUE(::CopyFileA((folder + "\\" + file).c_str(), m_folder.PathOf("program\\" + name).c_str(), FALSE))
                << file;
        }
        std::string first = files[0].substr(files[0].rfind('\\') + 1);
        m_programs.push_back(m_folder.PathOf("program\\" + first));
        return m_programs.back();
    }

    // Saves the work item as the schedule record does: the program, "-e -job" and its folder.
    HRESULT Schedule(const char* pszItem, const std::string& program, const std::string& folder, int nKind,
                     const SYSTEMTIME& start)
    {
        CTaskJob job;
        job.SetApplication(program.c_str());
        job.SetParameters(kParameters);
        job.SetWorkingFolder(folder.c_str());
        job.SetStartTime(start);
        job.SetTriggerKind(nKind);
        return job.Save(pszItem, FALSE);
    }

    static HRESULT RunNow(const char* pszItem)
    {
        CInterfacePtr<ITask> task;
        HRESULT hr = OpenWorkItem(pszItem, task);
        return SUCCEEDED(hr) ? task->Run() : hr;
    }

    TempFolder m_folder;
    std::vector<std::string> m_programs;
};

TEST_F(TaskJobRunTest, TheSchedulerPassesTheParametersAloneAndTheFolder)
{
    std::string recorder = CopyProgram(TestProgramFolder(), {"CommandRecorder.exe"});
    m_folder.MakeFolder("work");
    std::string work = m_folder.PathOf("work");
    ASSERT_EQ(S_OK, Schedule(kRecorderItem, recorder, work, CTaskJob::triggerOnce, InMinutes(60 * 24 * 365)));

    std::string recorded = m_folder.PathOf("program\\recorded.txt");
    ASSERT_EQ(S_OK, RunNow(kRecorderItem));
    ASSERT_TRUE(WaitFor([&] { return ::GetFileAttributesA(recorded.c_str()) != INVALID_FILE_ATTRIBUTES; },
                        kWindowWaitMs))
        << "the scheduler did not start the program";
    EXPECT_EQ(std::string(kParameters) + "\n" + work + "\n", ReadWholeFile(recorded));
}

TEST_F(TaskJobRunTest, AScheduledVaultraRunsItsJobAndEnds)
{
    std::string vaultra = CopyProgram(TestProgramFolder() + "\\..\\ui", {"Vaultra.exe", "Pentra.dll"});
    std::string folder = m_folder.PathOf("program");
    auto ended = [&](long nRuns) {
        return WaitFor([&] { return ReadRunCounter() == nRuns && ProcessesOf(vaultra).empty(); }, kTriggerWaitMs);
    };

    ASSERT_EQ(S_OK, Schedule(kVaultraItem, vaultra, folder, CTaskJob::triggerOnce, InMinutes(60 * 24 * 365)));
    ASSERT_EQ(S_OK, RunNow(kVaultraItem));
    ASSERT_TRUE(ended(1)) << "started by the scheduler, Vaultra did not run its job to the end by itself";

    // A trigger at the next minute: the scheduler starts it on time. The item has a name never
    // used before: Wine's scheduler may keep what it knew of an item it ran just before.
    std::string item = std::string(kVaultraItem) + " " + std::to_string(::GetCurrentProcessId());
    m_names.push_back(item);
    // Close to the end of a minute, the next but one, so that the start is not passed meanwhile.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    ASSERT_EQ(S_OK, Schedule(item.c_str(), vaultra, folder, CTaskJob::triggerOnce, InMinutes(now.wSecond < 50 ? 1 : 2)));
    ASSERT_TRUE(ended(2)) << "the trigger did not start Vaultra, or it did not end by itself";
}

}  // namespace
