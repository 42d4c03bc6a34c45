// The picture buttons at the top of the restore items, folders and applications pages that lead
// from one of them to another, made at run time over the page's header band. User-interface
// thread.
#pragma once

#include "classlib/ImageButton.h"

// Where the buttons stand (client pixels): back to the items page, to the folders page, to the
// applications page.
const RECT kToRestoreItemsRect = {11, 6, 89, 23};
const RECT kToRestoreFoldersRect = {112, 6, 195, 23};
const RECT kToRestoreAppsRect = {213, 6, 308, 23};
// The style of the restore pages' check-box trees.
const DWORD kRestoreTreeStyle = 0x50800027;

// Creates the button at the client rectangle with the face bitmap; FALSE, with the run-log line,
// when it cannot be made (the page goes on without it).
BOOL CreateRoadButton(CImageButton& button, CWnd* pPage, UINT nID, const RECT& rect, UINT nBitmapID);
