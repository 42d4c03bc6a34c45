// How the program that hosts the restore road's pages wants them to behave. The main program
// keeps the defaults; the restore program, whose window has a fixed size, no help files and no
// page before the contents of its backup, sets its own before it makes its pages. Set once at
// start-up and read by the pages on the user-interface thread.
#pragma once

#include "mfc/Afx.h"
#include "mfc/String.h"

class CGPageDlgBase;
class CWnd;

struct RestorePageOptions
{
    // Help buttons and tips on the restore pages and the item pages.
    BOOL bHelp = TRUE;
    // The pages lay their controls out again when resized.
    BOOL bResize = TRUE;
    // Back from the selection pages (contents, folders, programs); 0: there is no page before
    // them and Back stays disabled.
    UINT nBackTarget;
    // The contents page carries the button that shows the backup's own description; its click
    // goes to the main window as that command.
    BOOL bBackupInfoButton = FALSE;
    // The progress page answers the engine's request to stop (status 26) like a click on Stop.
    BOOL bStopOnRequest = TRUE;
    // A restore that does not start (a result other than nothing to restore or a cancelled start)
    // is shown and the road goes back to the contents page, instead of ending there.
    BOOL bBackAfterFailedStart = FALSE;
    // The progress page's Home button, back to the home page; a program without one goes without.
    BOOL bHomeButton = TRUE;
    // The progress page's count line, formatted with the restore's count ("%d"); empty: the
    // count and the word for files.
    CString strCountFormat;
    // Once a restore has ended, the progress page shows the road's button back to the contents
    // page, where another restore of the same backup is chosen (a program without a home page).
    BOOL bContentsAfterEnd = FALSE;
    // The module whose HTML resources hold the restore report's template; empty: the page library
    // beside the program.
    CString strReportLibrary;
    // The Outlook Express page's commands on a stored mailbox (view its mail, save a copy).
    BOOL bMailboxCommands = TRUE;
    // A tick in the Desktop page's tree carries down to the entries under it.
    BOOL bDesktopTicksCarried = TRUE;

    RestorePageOptions();
};

const RestorePageOptions& GetRestorePageOptions();
void SetRestorePageOptions(const RestorePageOptions& options);

// The selection pages' one-shot targets: Next to the progress page, Back as the options say
// (disabled when there is none).
void SetRestoreSelectionTargets(CWnd* pPage);
// Help and layout of a page as the options say: without help the button is hidden, without
// resizing the page keeps its controls where its template put them.
void ApplyRestorePageOptions(CGPageDlgBase& page, UINT nHelpButton);
