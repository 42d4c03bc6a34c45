/*
 * Drives RequestCallback through a subclass that counts its calls, to check the running total, the
 * reset by Init and the way a refusal reaches the caller.
 */
#include "zip/ZipActionCallback.h"

#include <gtest/gtest.h>

namespace {

class CCountingCallback : public CZipActionCallback
{
public:
    bool Callback(int) override { return ++m_calls < m_stopAt; }
    int m_calls = 0;
    int m_stopAt = 1000;
};

TEST(ZipActionCallbackTest, StepsAddUpAndInitStartsOver)
{
    CCountingCallback cb;
    cb.Init("a\\b.txt", "C:\\b.txt");
    cb.SetTotal(10);
    EXPECT_TRUE(cb.RequestCallback(4));
    // A negative step takes back: 4 - 1 leaves 3.
    EXPECT_TRUE(cb.RequestCallback(-1));
    EXPECT_EQ(3u, cb.m_uTotalSoFar);
    EXPECT_EQ(10u, cb.m_uTotalToDo);
    EXPECT_EQ("a\\b.txt", std::string((LPCSTR)cb.m_szFileInZip));
    EXPECT_EQ("C:\\b.txt", std::string((LPCSTR)cb.m_szExternalFile));
    cb.Init();
    EXPECT_EQ(0u, cb.m_uTotalSoFar);
    EXPECT_EQ(0u, cb.m_uTotalToDo);
    EXPECT_TRUE(cb.m_szFileInZip.IsEmpty());
}

TEST(ZipActionCallbackTest, FalseFromCallbackStops)
{
    CCountingCallback cb;
    // The second call makes m_calls 2, no longer below 2, so it returns false; its step is counted
    // all the same.
    cb.m_stopAt = 2;
    EXPECT_TRUE(cb.RequestCallback(1));
    EXPECT_FALSE(cb.RequestCallback(1));
    EXPECT_EQ(2u, cb.m_uTotalSoFar);
}

}  // namespace
