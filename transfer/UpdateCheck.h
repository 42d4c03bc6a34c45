// The check for updates: the update description update.xml is fetched into the cache folder on a
// thread of its own, which tells the main dialog whether it arrived.
#pragma once

#include "mfc/String.h"

// Posted to the main dialog when the check ends, wParam the id of the check's thread (the note
// of a manual check posts the first with 0 when the person cancels it).
const UINT WM_UPDATE_NOT_FETCHED = WM_USER + 107;   // the description could not be fetched whole
const UINT WM_UPDATE_DOWNLOADED = WM_USER + 108;    // it lies complete in the cache folder

// The address of the maker's update description. Tests point it at a server of their own.
CString GetUpdateDescriptionUrl();
void SetUpdateDescriptionUrl(LPCSTR pszUrl);

// Thread procedure; pParam is the main dialog (a CWnd), which gets one of the two messages.
// Returns 0.
UINT UpdateCheckThreadProc(LPVOID pParam);
