/*
 * Supplies the run-time class information of CPtrArray, with CObject as base.
 */
#include "mfc/PtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
