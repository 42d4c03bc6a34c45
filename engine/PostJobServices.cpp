/*
 * Keeps one process-wide pointer to the installed post-job services and, while it is null, hands
 * out a built-in object whose calls all fail, so callers need no null check.
 */
#include "engine/PostJobServices.h"

#include <atomic>

namespace {

const char g_szNoTransfer[] = "The transfer services are not available in this program.";

class CNoPostJobServices : public CPostJobServices
{
public:
    int BuildSelfExtractor(UINT, const CStringArray&, LPCSTR, PFN_SFX_PROGRESS, void*) override
    {
        return sfxCannotCreate;
    }
    BOOL FindSelfExtractorFile(LPCSTR, LPCSTR, ULONGLONG&) override { return FALSE; }
    BOOL UploadFile(const CFtpUploadRequest&) override { return FALSE; }
    BOOL SendMail(const CMailRequest&, CString& strError) override
    {
        strError = g_szNoTransfer;
        return FALSE;
    }
};

CNoPostJobServices g_noPostJobServices;
std::atomic<CPostJobServices*> g_pPostJobServices{nullptr};

}  // namespace

CPostJobServices& GetPostJobServices()
{
    // Read once into a local, so that the null test and the dereference use the same pointer even
    // if SetPostJobServices runs in between.
    CPostJobServices* pServices = g_pPostJobServices.load();
    return pServices != nullptr ? *pServices : g_noPostJobServices;
}

void SetPostJobServices(CPostJobServices* pServices)
{
    g_pPostJobServices.store(pServices);
}
