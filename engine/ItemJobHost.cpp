/*
 * Keeps one process-wide pointer to the job's host and falls back to a built-in host that answers
 * with empty results, so callers get a usable reference without testing for NULL. The base class
 * supplies defaults for the calls a host need not override.
 */
#include "engine/ItemJobHost.h"

#include "engine/ItemErrors.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"

#include <atomic>

namespace {

class CNoJobHost : public CItemJobHost
{
public:
    CString GetBackupTempDir() override { return CString(); }
    CBackupItem* GetManagerItem() override { return nullptr; }
    CLogText* GetReportLog() override { return nullptr; }
    void PostLogLine(LPCSTR, int) override {}
    CString GetHeaderPassword() override { return CString(); }
    BOOL ExpandProgramPath(LPCSTR, LPCSTR, CString&) override { return FALSE; }
};

CNoJobHost g_noJobHost;
std::atomic<CItemJobHost*> g_pHost{nullptr};

}  // namespace

int CItemJobHost::ExtractItemForRestore(const CStringArray&, LPCSTR)
{
    return itemInvalidBackup;
}

CString CItemJobHost::ExtractBackupFileToTemp(LPCSTR, LPCSTR, BOOL)
{
    return CString();
}

void CItemJobHost::FileLeftOut(LPCSTR pszPath, LPCSTR pszReason)
{
    // The report is optional, but the run log below gets its line either way, and only that line
    // carries the reason.
    if (CLogText* pReport = GetReportLog()) {
        CString strLine = LoadText(IDS_REPORT_FILE_FAILED);
        strLine.Replace("%s", pszPath);
        pReport->AddLine(strLine);
    }
    LogPrintf("Could not back up the file %s : %s", pszPath, pszReason);
}

void CItemJobHost::KeepUnreadRoot(LPCSTR)
{
}

int CItemJobHost::LeaveOutOwnOutput(COwnedObArray&)
{
    return 0;
}

CItemJobHost& GetItemJobHost()
{
    CItemJobHost* pHost = g_pHost.load();
    return pHost != nullptr ? *pHost : g_noJobHost;
}

CItemJobHost* SetItemJobHost(CItemJobHost* pHost)
{
    // The exchange swaps and returns the old pointer in one step; passing that result back later
    // restores the earlier state, NULL included.
    return g_pHost.exchange(pHost);
}
