/*
 * Gives CWordArray its run-time class and serialisation support, with schema 0.
 */
#include "mfc/WordArray.h"

IMPLEMENT_SERIAL(CWordArray, CObject, 0)
