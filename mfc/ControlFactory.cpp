/*
 * Keeps a process-wide table from class id to creation function, searched linearly under one lock.
 * Register replaces, adds or removes an entry and returns the previous function, so a caller can
 * put it back later; Lookup only reads.
 */
#include "mfc/ControlFactory.h"

#include "mfc/CriticalSection.h"
#include "mfc/SingleLock.h"

#include <utility>
#include <vector>

namespace {

struct Registry
{
    CCriticalSection lock;
    std::vector<std::pair<CLSID, AFX_PFN_CREATE_CONTROL>> entries;
};

// Built on first use, so registrations made from other files' static initialisers work in whatever
// order those run.
Registry& GetRegistry()
{
    static Registry s_registry;
    return s_registry;
}

}  // namespace

AFX_PFN_CREATE_CONTROL CControlFactory::Register(REFCLSID clsid, AFX_PFN_CREATE_CONTROL pfnCreate)
{
    Registry& registry = GetRegistry();
    CSingleLock lock(&registry.lock, TRUE);
    for (auto it = registry.entries.begin(); it != registry.entries.end(); ++it) {
        if (IsEqualCLSID(it->first, clsid)) {
            AFX_PFN_CREATE_CONTROL pfnOld = it->second;
            // Erasing invalidates the iterator, which is why the old function is copied first and
            // the loop is left at once.
            if (pfnCreate != nullptr)
                it->second = pfnCreate;
            else
                registry.entries.erase(it);
            return pfnOld;
        }
    }
    if (pfnCreate != nullptr)
        registry.entries.emplace_back(clsid, pfnCreate);
    return nullptr;
}

AFX_PFN_CREATE_CONTROL CControlFactory::Lookup(REFCLSID clsid)
{
    Registry& registry = GetRegistry();
    CSingleLock lock(&registry.lock, TRUE);
    for (const auto& entry : registry.entries) {
        if (IsEqualCLSID(entry.first, clsid))
            return entry.second;
    }
    return nullptr;
}
