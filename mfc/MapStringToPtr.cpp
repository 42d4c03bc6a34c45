/*
 * Defines the run-time class data of CMapStringToPtr, without serial support.
 */
#include "mfc/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
