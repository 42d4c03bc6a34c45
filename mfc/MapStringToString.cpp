/*
 * Defines CMapStringToString's run-time class data for archives, schema number 0.
 */
#include "mfc/MapStringToString.h"

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
