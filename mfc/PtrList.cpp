/*
 * Supplies the run-time class information of CPtrList, with CObject as base.
 */
#include "mfc/PtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
