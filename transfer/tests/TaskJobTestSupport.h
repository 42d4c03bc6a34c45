// Work items of the Task Scheduler as the tests see them: read back through the scheduler's own
// interfaces (independently of CTaskJob), listed in the Tasks folder, and removed at the end.
#pragma once

#include "mfc/InterfacePtr.h"
#include "mfc/String.h"

#include <mstask.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

// The other fields mean something only if hrActivate is a success. A value the scheduler would not
// give keeps its default, so a failed read of a text looks like an empty one.
struct WorkItemRecord
{
    HRESULT hrActivate = E_FAIL;
    std::string application;
    std::string parameters;
    std::string folder;
    std::string comment;
    DWORD flags = 0;
    WORD triggers = 0;
    TASK_TRIGGER trigger = {};
};

// Takes over the string: it is copied, then freed with CoTaskMemFree. Pass only memory the
// scheduler allocated for the caller, never a literal, and don't use the pointer afterwards.
inline std::string Narrow(LPCWSTR pwsz)
{
    std::string text = (LPCSTR)CString(pwsz);
    ::CoTaskMemFree((void*)pwsz);
    return text;
}

// Widens each char by itself without a code page, which fits the plain ASCII names of the tests.
inline std::wstring WideText(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// COM must be initialised on the calling thread. The first failing step's code is returned, and on
// failure the task must not be used.
inline HRESULT OpenWorkItem(const std::string& name, CInterfacePtr<ITask>& task)
{
    CInterfacePtr<ITaskScheduler> scheduler;
    HRESULT hr = ::CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                    scheduler.ReceiveVoid());
    return SUCCEEDED(hr) ? scheduler->Activate(WideText(name).c_str(), IID_ITask, (IUnknown**)task.Receive()) : hr;
}

inline WorkItemRecord ReadWorkItem(const std::string& name)
{
    WorkItemRecord record;
    CInterfacePtr<ITask> task;
    record.hrActivate = OpenWorkItem(name, task);
    if (FAILED(record.hrActivate))
        return record;
    // One pointer serves all four texts, since Narrow frees each before the next is fetched.
    LPWSTR pwsz = nullptr;
    if (SUCCEEDED(task->GetApplicationName(&pwsz)))
        record.application = Narrow(pwsz);
    if (SUCCEEDED(task->GetParameters(&pwsz)))
        record.parameters = Narrow(pwsz);
    if (SUCCEEDED(task->GetWorkingDirectory(&pwsz)))
        record.folder = Narrow(pwsz);
    if (SUCCEEDED(task->GetComment(&pwsz)))
        record.comment = Narrow(pwsz);
    task->GetFlags(&record.flags);
    task->GetTriggerCount(&record.triggers);
    CInterfacePtr<ITaskTrigger> trigger;
    if (record.triggers > 0 && SUCCEEDED(task->GetTrigger(0, trigger.Receive()))) {
        // The size must be filled in before the call; the scheduler uses it to recognise the
        // structure. Only the first trigger is read.
        record.trigger.cbTriggerSize = sizeof(record.trigger);
        trigger->GetTrigger(&record.trigger);
    }
    return record;
}

// The "ZBM_*.job" files of the system's Tasks folder.
inline std::vector<std::string> ListZbmWorkItems()
{
    char szWindows[MAX_PATH];
    ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((std::string(szWindows) + "\\Tasks\\ZBM_*.job").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFile has already delivered the first match, so it is stored before the next is
    // asked for.
    do {
        names.push_back(data.cFileName);
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return names;
}

inline bool HasWorkItemFile(const std::string& name)
{
    for (const std::string& file : ListZbmWorkItems()) {
        // The comparison is exact, capitals included.
        if (file == name + ".job")
            return true;
    }
    return false;
}

// COM for the test's thread, and the work items it names deleted before and after.
class WorkItemsTest : public ::testing::Test
{
protected:
    explicit WorkItemsTest(std::vector<std::string> names) : m_names(std::move(names))
    {
        ::CoInitialize(nullptr);
        // COM has to be up before this. It clears items an aborted earlier run may have left.
        DeleteAll();
    }
    ~WorkItemsTest() override
    {
        // The scheduler pointer lives only inside DeleteAll, so it is gone before COM is shut
        // down.
        DeleteAll();
        ::CoUninitialize();
    }

    void DeleteAll()
    {
        CInterfacePtr<ITaskScheduler> scheduler;
        if (FAILED(::CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                      scheduler.ReceiveVoid())))
            return;
        // The result is ignored because a name that was never saved is normal here.
        for (const std::string& name : m_names)
            scheduler->Delete(WideText(name).c_str());
    }

    // A test may add a name while it runs, and the destructor then deletes that item too.
    std::vector<std::string> m_names;
};
