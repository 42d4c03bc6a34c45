// What the tests of the transfer dialogs share: a peer server of the given script on 127.0.0.1
// serving a scratch folder (the remote side), a scratch folder of the local side and the texts of
// Pentra. The server stops before each test ends, and the workers a cancelled dialog leaves behind
// end with it.
#pragma once

#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"
#include "transfer/TransferJob.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TransferDlgFixture : public ::testing::Test
{
protected:
    explicit TransferDlgFixture(const char* pszServerScript) : m_pszServerScript(pszServerScript) {}

    void SetUp() override
    {
        m_pServer = std::make_unique<CPeerServer>(m_pszServerScript,
                                                  std::vector<std::string>{CPeerServer::UnixPath(m_root.Path())});
        ASSERT_TRUE(m_pServer->IsRunning()) << m_pServer->GetError();
    }

    void TearDown() override
    {
        m_pServer.reset();
        // A worker left behind by a cancelled dialog ends once its server is gone.
        EXPECT_TRUE(CTransferJob::WaitForAllWorkers(kWindowWaitMs));
    }

    // The string's text up to its first '%': what a formatted line starts with.
    static CString Text(UINT nID)
    {
        CString strText;
        strText.LoadString(nID);
        return strText.Left(strText.Find('%') >= 0 ? strText.Find('%') : strText.GetLength());
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_root;
    TempFolder m_local;
    std::unique_ptr<CPeerServer> m_pServer;

private:
    const char* m_pszServerScript;
};
