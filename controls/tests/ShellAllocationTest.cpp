// Item id lists are freed once: a malloc spy on the shell allocator watches ten rounds of filling
// a shell tree and its file list, ticking, saving a selection and destroying them, and sees the
// live blocks not grow and no block freed that it did not see allocated.
#include "controls/ShellFileList2.h"
#include "controls/ShellSelectionList.h"

#include "controls/tests/ShellTreeHost.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts the blocks of the task allocator allocated and freed while it is registered.
class CAllocationSpy : public IMallocSpy
{
public:
    size_t Live()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_live.size();
    }
    int UnknownFrees()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_nUnknownFrees;
    }
    int Allocations()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_nAllocations;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IMallocSpy) {
            *ppv = static_cast<IMallocSpy*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The spy lives as long as the process (blocks it saw may be freed after it is revoked).
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T cbRequest) override { return cbRequest; }
    void* STDMETHODCALLTYPE PostAlloc(void* pActual) override
    {
        if (pActual != nullptr) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_live.insert(pActual);
            ++m_nAllocations;
        }
        return pActual;
    }
    void* STDMETHODCALLTYPE PreFree(void* pRequest, BOOL fSpyed) override
    {
        if (pRequest != nullptr && fSpyed)
            Forget(pRequest);
        return pRequest;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* pRequest, SIZE_T cbRequest, void** ppNewRequest, BOOL fSpyed) override
    {
        if (pRequest != nullptr && fSpyed)
            Forget(pRequest);
        *ppNewRequest = pRequest;
        return cbRequest;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* pActual, BOOL fSpyed) override
    {
        return fSpyed ? PostAlloc(pActual) : pActual;
    }
    void* STDMETHODCALLTYPE PreGetSize(void* pRequest, BOOL) override { return pRequest; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T cbActual, BOOL) override { return cbActual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* pRequest, BOOL) override { return pRequest; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int fActual) override { return fActual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    void Forget(void* p)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_live.erase(p) == 0)
            ++m_nUnknownFrees;
    }

    std::mutex m_lock;
    std::set<void*> m_live;
    int m_nUnknownFrees = 0;
    int m_nAllocations = 0;
};

// One round: a tree and its list filled, ticked, saved and destroyed.
void FillAndDestroy(const TempFolder& folder, const std::string& selection)
{
    ShellTreeHost host;
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(host.FillFrom(folder.Path()));
    CShellFolderTree& tree = host.m_tree;
    CShellFileList2 list;
    RECT rc = {0, 0, 200, 200};
    ASSERT_TRUE(list.Create(&host.m_host, rc, WS_CHILD | LVS_REPORT, 1010));
    list.InsertColumn("Name", 100);
    list.InsertColumn("Size", 60);
    list.SetOwnerTree(&tree);
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        tree.Expand(h, TVE_EXPAND);
        list.FillFromTreeItem(h);
    }
    list.CheckAll(0);
    list.DeleteAllItems();
    list.FillFromTreeItem(tree.GetRootItem());
    EXPECT_TRUE(CShellSelectionList(&tree).Save(selection.c_str()));
    EXPECT_TRUE(CShellSelectionList(&tree).Load(selection.c_str()));
    tree.DeleteItem(tree.GetRootItem());
}

TEST(ShellAllocation, TenRoundsLeaveNoListBehindAndFreeNothingTwice)
{
    ::OleInitialize(nullptr);
    TempFolder folder;
    TempFolder files;
    for (const char* pszFolder : {"One", "One\\Inner", "Two", "Three"})
        ASSERT_TRUE(folder.MakeFolder(pszFolder));
    for (const char* pszFile : {"One\\a.txt", "One\\b.txt", "Two\\c.txt", "One\\Inner\\d.txt"})
        ASSERT_TRUE(folder.WriteBytes(pszFile, "x"));
    std::string selection = files.PathOf("rounds.zbs");
    // A first round outside the count: the shell fills its caches.
    FillAndDestroy(folder, selection);

    // Never deleted: the allocator may call it until the last block it saw is freed.
    CAllocationSpy& spy = *new CAllocationSpy;
    ASSERT_EQ(S_OK, ::CoRegisterMallocSpy(&spy));
    std::vector<size_t> live;
    for (int nRound = 0; nRound < 10; ++nRound) {
        FillAndDestroy(folder, selection);
        live.push_back(spy.Live());
    }
    ::CoRevokeMallocSpy();
    // The rounds' id lists went through the spied allocator.
    EXPECT_GT(spy.Allocations(), 10 * 20);
    EXPECT_EQ(0, spy.UnknownFrees());
    EXPECT_LE(live.back(), live.front()) << "blocks still held after the first round and after the tenth";
    RecordProperty("Allocations", spy.Allocations());
    RecordProperty("LiveAfterTenRounds", (int)live.back());
    ::OleUninitialize();
}

}  // namespace
