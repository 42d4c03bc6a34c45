/*
 * Defines the run-time class data of CMapPtrToPtr, without serial support.
 */
#include "mfc/MapPtrToPtr.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
