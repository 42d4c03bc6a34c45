// The lock file of a run: what tells a live run's folder, a killed run's and a folder that is not
// the program's at all; held without sharing, taken for everyone else while held, and one that goes
// with its lock is there only while it is held.
#include "foundation/FolderLock.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kLock[] = "Run.lock";

TEST(FolderLock, OnlyAMarkedLockThatNobodyHoldsIsAKilledRunsFolder)
{
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("live") && folder.MakeFolder("killed") && folder.MakeFolder("users") &&
                folder.MakeFolder("copy") && folder.MakeFolder("empty"));

    CFolderLock live;
    ASSERT_TRUE(live.Take(folder.PathOf("live").c_str(), kLock));
    EXPECT_TRUE(live.IsHeld());
    // Taken and given up, as a run that was killed leaves it; the path in any case and form.
    ASSERT_TRUE(CFolderLock().Take(folder.PathOf("killed").c_str(), kLock));
    // A user's file of the same name, and a lock of another folder copied here.
    ASSERT_TRUE(folder.WriteBytes("users\\Run.lock", "the user's own notes"));
    ASSERT_TRUE(::CopyFileA(folder.PathOf("killed\\Run.lock").c_str(), folder.PathOf("copy\\Run.lock").c_str(), TRUE));
    ASSERT_TRUE(folder.WriteBytes("empty\\Run.lock", ""));

    EXPECT_FALSE(CFolderLock::IsAbandoned(folder.PathOf("live").c_str(), kLock));
    EXPECT_TRUE(CFolderLock::IsAbandoned(folder.PathOf("killed").c_str(), kLock));
    std::string upper = folder.PathOf("KILLED\\");
    EXPECT_TRUE(CFolderLock::IsAbandoned(upper.c_str(), kLock));
    for (const char* pszFolder : {"users", "copy", "empty", "missing"})
        EXPECT_FALSE(CFolderLock::IsAbandoned(folder.PathOf(pszFolder).c_str(), kLock)) << pszFolder;
    EXPECT_EQ("the user's own notes", folder.ReadBytes("users\\Run.lock"));

    live.Release();
    EXPECT_FALSE(live.IsHeld());
    EXPECT_TRUE(CFolderLock::IsAbandoned(folder.PathOf("live").c_str(), kLock));
}

TEST(FolderLockTest, ALockIsTakenOnlyWhileARunHoldsIt)
{
    for (BOOL bGoesWithLock : {FALSE, TRUE}) {
        SCOPED_TRACE(bGoesWithLock ? "goes with the lock" : "stays");
        TempFolder folder;
        const CString strFolder = folder.Path().c_str();
        EXPECT_FALSE(CFolderLock::IsTaken(strFolder, "B.lock"));
        CFolderLock lock;
        ASSERT_TRUE(lock.Take(strFolder, "B.lock", bGoesWithLock));
        EXPECT_TRUE(CFolderLock::IsTaken(strFolder, "B.lock"));
        EXPECT_FALSE(CFolderLock::IsAbandoned(strFolder, "B.lock"));
        // A second run of the same backup cannot have it, and learns why.
        CFolderLock second;
        EXPECT_FALSE(second.Take(strFolder, "B.lock", bGoesWithLock));
        EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, ::GetLastError());

        lock.Release();
        EXPECT_FALSE(CFolderLock::IsTaken(strFolder, "B.lock"));
        EXPECT_EQ(!bGoesWithLock, ::GetFileAttributesA(folder.PathOf("B.lock").c_str()) != INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(!bGoesWithLock, CFolderLock::IsAbandoned(strFolder, "B.lock") != FALSE);
        // A lock that stays is a new lock's only once its folder is emptied.
        EXPECT_EQ(bGoesWithLock, second.Take(strFolder, "B.lock", bGoesWithLock) != FALSE);
    }
}

// Whatever lies under the lock's name already (the person's file, read-only or not, empty or not,
// or a folder) is no lock: taking it fails, saying so, and leaves it exactly as it was; a look
// tells it from a held lock, never holding it against another look.
TEST(FolderLockTest, ANameInTheWayIsNeverOpenedOverEmptiedOrDeleted)
{
    struct InTheWay
    {
        const char* pszWhat;
        const char* pszBytes;   // nullptr: a folder
        DWORD dwAttributes;
    };
    const InTheWay cases[] = {{"notes", "the user's own notes", FILE_ATTRIBUTE_NORMAL},
                              {"read-only notes", "kept", FILE_ATTRIBUTE_READONLY},
                              {"empty file", "", FILE_ATTRIBUTE_NORMAL},
                              {"folder", nullptr, 0}};
    for (const InTheWay& way : cases) {
        for (BOOL bGoesWithLock : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(way.pszWhat) + (bGoesWithLock ? ", goes with the lock" : ", stays"));
            TempFolder folder;
            const CString strFolder = folder.Path().c_str();
            const std::string path = folder.PathOf("B.lock");
            if (way.pszBytes == nullptr) {
                ASSERT_TRUE(folder.MakeFolder("B.lock"));
                ASSERT_TRUE(folder.WriteBytes("B.lock\\inside.txt", "inside"));
            } else {
                ASSERT_TRUE(folder.WriteBytes("B.lock", way.pszBytes));
                ASSERT_TRUE(::SetFileAttributesA(path.c_str(), way.dwAttributes));
            }
            // Held open by the person's program, sharing as an editor does.
            HANDLE hOpen = way.pszBytes == nullptr ? INVALID_HANDLE_VALUE
                                                   : ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                                   nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_EQ(CFolderLock::foundOther, CFolderLock::Look(strFolder, "B.lock"));
            CFolderLock lock;
            EXPECT_FALSE(lock.Take(strFolder, "B.lock", bGoesWithLock));
            EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, ::GetLastError());
            EXPECT_FALSE(lock.IsHeld());
            EXPECT_FALSE(CFolderLock::IsTaken(strFolder, "B.lock"));
            EXPECT_FALSE(CFolderLock::IsAbandoned(strFolder, "B.lock"));
            if (hOpen != INVALID_HANDLE_VALUE)
                ::CloseHandle(hOpen);
            if (way.pszBytes == nullptr) {
                EXPECT_EQ("inside", folder.ReadBytes("B.lock\\inside.txt"));
            } else {
                EXPECT_EQ(way.pszBytes, folder.ReadBytes("B.lock"));
                EXPECT_EQ(way.dwAttributes == FILE_ATTRIBUTE_READONLY,
                          (::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            }
        }
    }
    TempFolder folder;
    CFolderLock held;
    ASSERT_TRUE(held.Take(folder.Path().c_str(), "B.lock", TRUE));
    EXPECT_EQ(CFolderLock::foundHeld, CFolderLock::Look(folder.Path().c_str(), "B.lock"));
    EXPECT_EQ(CFolderLock::foundNothing, CFolderLock::Look(folder.Path().c_str(), "C.lock"));
}

}  // namespace
