/*
 * Supplies the runtime class information that CPen declares with DECLARE_DYNAMIC.
 */
#include "mfc/Pen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
