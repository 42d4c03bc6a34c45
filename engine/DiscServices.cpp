/*
 * Gives the engine its disc services through one shared atomic pointer. While nothing is
 * installed, callers get a built-in object that creates no controls and refuses burns and copies
 * with a message, so they need no null test on the services themselves, only on the controls they
 * ask for.
 */
#include "engine/DiscServices.h"

#include "mfc/WinApp.h"
#include "mfc/Wnd.h"

#include <atomic>

namespace {

const char g_szNoWriter[] = "No disc writer is available on this computer.";

class CNoDiscWriter : public CDiscServices
{
public:
    CDvdWriterControl* CreateDvdWriter(HWND) override { return nullptr; }
    CCdWriterControl* CreateCdWriter(HWND) override { return nullptr; }
    int Burn(const CBurnRequest&, CString& strMessage) override
    {
        strMessage = g_szNoWriter;
        return IDCANCEL;
    }
    int CopyToDisc(int, const CStringArray&, const CStringArray&, LPCSTR, int, int, CString& strMessage) override
    {
        strMessage = g_szNoWriter;
        return IDCANCEL;
    }
};

CNoDiscWriter g_noWriter;
std::atomic<CDiscServices*> g_pServices{nullptr};

}  // namespace

CDiscServices& GetDiscServices()
{
    // Loaded once, so the test and the returned reference rest on the same pointer even when
    // another thread changes it.
    CDiscServices* pServices = g_pServices.load();
    return pServices != nullptr ? *pServices : g_noWriter;
}

void SetDiscServices(CDiscServices* pServices)
{
    g_pServices.store(pServices);
}

BOOL IsDvdMediaType(int nMediaType)
{
    return nMediaType == 1 || nMediaType == 2 || nMediaType == 3 || nMediaType == 9 || nMediaType == 10;
}

HWND GetWriterParentWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}
