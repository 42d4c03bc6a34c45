/*
 * Supplies the run-time class information of CRgn, with CGdiObject as base.
 */
#include "mfc/Rgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
