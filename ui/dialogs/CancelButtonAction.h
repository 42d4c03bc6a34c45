// Dialogs whose button with the Cancel id does something (export, remove) rather than close: the
// Escape key and the close box must close them instead of starting that action. The dialog hands
// its messages here from PreTranslateMessage and closes on WM_CLOSE itself. User-interface thread.
#pragma once

#include "mfc/Dialog.h"

// TRUE when the message is Escape pressed in the dialog or one of its controls: the dialog is
// ended with nResult and the message is used up.
BOOL CloseOnEscape(CDialog& dialog, const MSG* pMsg, int nResult);
