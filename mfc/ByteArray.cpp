/*
 * Gives CByteArray its run-time class for serialisation, with schema 0.
 */
#include "mfc/ByteArray.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
