/*
 * Defines CMapStringToOb's run-time class data for archives, schema number 0.
 */
#include "mfc/MapStringToOb.h"

IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
