/*
 * Defines the run-time class of CUIntArray, naming CObject rather than CArray as its base.
 */
#include "mfc/UIntArray.h"

IMPLEMENT_DYNAMIC(CUIntArray, CObject)
