/*
 * Registers CObList with schema 0; creation by name takes block size 10.
 */
#include "mfc/ObList.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
