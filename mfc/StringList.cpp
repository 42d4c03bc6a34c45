/*
 * Supplies the runtime class data that lets CStringList objects be serialised.
 */
#include "mfc/StringList.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)
