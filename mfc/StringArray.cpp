/*
 * Supplies the runtime class data that lets CStringArray objects be serialised.
 */
#include "mfc/StringArray.h"

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
