// Maps from texts to objects that own their values (a job's folder records, say): emptying one
// deletes each value once.
#pragma once

#include "mfc/MapStringToOb.h"

// Deletes every value of the map, then empties it.
void DeleteMapValues(CMapStringToOb& map);
