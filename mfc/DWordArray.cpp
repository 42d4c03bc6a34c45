/*
 * Supplies CDWordArray's runtime class and serialisation support, with schema number 0.
 */
#include "mfc/DWordArray.h"

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
