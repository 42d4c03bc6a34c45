// CCmdTarget: an object with a message map, the base of windows and of the application.
#pragma once

#include "mfc/MessageMap.h"
#include "mfc/Object.h"

// What a WM_NOTIFY handler is given: the notification and where its result goes.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command (nCode a control notification code, CN_COMMAND for menu items and buttons)
    // or, with nCode MAKELONG(code, WM_NOTIFY) and pExtra an AFX_NOTIFY, a notification to this
    // object's handler for id nID. FALSE when no handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

    // The first entry for the message, code and id in the map chain starting at pMap.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Calls the handler for the message, code and id in this object's map chain; FALSE when there is
    // none or it declined. call.lResult holds the handler's result.
    BOOL DispatchToMap(UINT nMessage, UINT nCode, UINT nID, AFX_MSGCALL& call);
};
