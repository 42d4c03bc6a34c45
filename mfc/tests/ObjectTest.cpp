/*
 * Checks the runtime class information of objects and the exceptions built on it. Three small
 * classes declare different abilities through macros, and the tests ask about their descent, look
 * them up by name and create them. The exception tests throw through the helper functions, catch
 * by the common base pointer and tell the kinds apart with the same descent check.
 */
#include "mfc/ArchiveException.h"
#include "mfc/FileException.h"
#include "mfc/MemoryException.h"
#include "mfc/Object.h"
#include "mfc/UserException.h"

#include <gtest/gtest.h>

#include <memory>

namespace object_test {

class CTestBase : public CObject
{
    DECLARE_DYNCREATE(CTestBase)
};
IMPLEMENT_DYNCREATE(CTestBase, CObject)

class CTestDerived : public CTestBase
{
    DECLARE_DYNCREATE(CTestDerived)
};
IMPLEMENT_DYNCREATE(CTestDerived, CTestBase)

class CTestPlain : public CObject
{
    // With DECLARE_DYNAMIC the class has a name and a base but cannot be created from its name;
    // CreationByClassName relies on that.
    DECLARE_DYNAMIC(CTestPlain)
};
IMPLEMENT_DYNAMIC(CTestPlain, CObject)

TEST(CObject, KindOfFollowsTheBaseClasses)
{
    CTestDerived d;
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CTestBase)));
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CTestDerived)));
    CTestBase b;
    EXPECT_FALSE(b.IsKindOf(RUNTIME_CLASS(CTestDerived)));
    EXPECT_FALSE(b.IsKindOf(RUNTIME_CLASS(CTestPlain)));
    EXPECT_STREQ("CTestDerived", d.GetRuntimeClass()->m_lpszClassName);
    EXPECT_FALSE(d.IsSerializable());
}

TEST(CObject, CreationByClassName)
{
    std::unique_ptr<CObject> ob(CRuntimeClass::CreateObject("CTestDerived"));
    ASSERT_TRUE(ob);
    // The pointer's static type is CObject, so the class found here shows that the derived type
    // was built.
    EXPECT_EQ(RUNTIME_CLASS(CTestDerived), ob->GetRuntimeClass());
    EXPECT_EQ(RUNTIME_CLASS(CTestBase), CRuntimeClass::FromName("CTestBase"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("ctestbase"));       // exact names only
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("CTestPlain"));  // not creatable
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("CNoSuchClass"));
}

TEST(CException, ThrownAsPointersAndCaughtAsTheBase)
{
    try {
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "C:\\x.zbm");
    } catch (CException* e) {
        // The cast below is valid only after this check, hence ASSERT.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(CFileException::diskFull, fe->m_cause);
        EXPECT_EQ(ERROR_DISK_FULL, fe->m_lOsError);
        char text[200];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text)));
        EXPECT_STREQ("Disk full while accessing C:\\x.zbm.", text);
        // A thrown MFC exception lives on the heap, and whoever catches it must release it through
        // Delete.
        e->Delete();
    }
}

TEST(CException, UserExceptionCarriesNoMessage)
{
    try {
        AfxThrowUserException();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CUserException)));
        char text[20] = "unchanged";
        EXPECT_FALSE(e->GetErrorMessage(text, sizeof(text)));
        e->Delete();
    }
}

TEST(CException, MessagesAreCutToTheBuffer)
{
    CArchiveException e(CArchiveException::endOfFile, "data.zdat");
    // Without this, Delete would try to free an object that lives on the stack.
    e.m_bAutoDelete = FALSE;
    // Twelve bytes hold eleven characters and the terminating null, which gives "An unexpect".
    char text[12];
    EXPECT_TRUE(e.GetErrorMessage(text, sizeof(text)));
    EXPECT_STREQ("An unexpect", text);
    e.Delete();  // a stack object is left alone
}

TEST(CFileException, OsErrorsMapToCauses)
{
    struct Case { LONG os; int cause; };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {12345, CFileException::genericException},
    };
    // 12345 has no cause of its own and must fall back to genericException; the streamed code
    // names the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.os)) << c.os;
}

}  // namespace object_test
