/*
 * Turns commands and notifications into handler calls. OnCmdMsg packs the arguments into an
 * AFX_MSGCALL, DispatchToMap looks up the entry through the virtual GetMessageMap, and the entry's
 * thunk makes the call.
 */
#include "mfc/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The null thunk ends the search loop in FindMessageEntry, so every entry table needs such a
    // last row.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID)
{
    // Starts at the most derived map, so a derived class's entry hides a base entry for the same
    // message, code and id.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->pfnThunk != nullptr; ++p) {
            if (p->nMessage == nMessage && p->nCode == nCode && p->nID <= nID && nID <= p->nLastID)
                return p;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchToMap(UINT nMessage, UINT nCode, UINT nID, AFX_MSGCALL& call)
{
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), nMessage, nCode, nID);
    if (pEntry == nullptr)
        return FALSE;
    return pEntry->pfnThunk(this, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (HIWORD(nCode) == WM_NOTIFY) {
        AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        AFX_MSGCALL call = {WM_NOTIFY, (WPARAM)nID, (LPARAM)pNotify->pNMHDR, nID, 0};
        // Only 16 bits of the code survive the packing: NM_CLICK (-2) is looked up as 0xFFFE.
        if (!DispatchToMap(WM_NOTIFY, LOWORD(nCode), nID, call))
            return FALSE;
        if (pNotify->pResult != nullptr)
            *pNotify->pResult = call.lResult;
        return TRUE;
    }
    AFX_MSGCALL call = {WM_COMMAND, MAKEWPARAM(nID, nCode), 0, nID, 0};
    return DispatchToMap(WM_COMMAND, (UINT)nCode, nID, call);
}
