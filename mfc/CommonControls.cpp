/*
 * Loads the common control classes under a once flag, so simultaneous first callers wait for one
 * registration.
 */
#include "mfc/CommonControls.h"

#include <commctrl.h>
#include <mutex>

void AfxInitCommonControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES};
        ::InitCommonControlsEx(&icc);
    });
}
