/*
 * Supplies only the run-time class data; drawing and blinking are inherited.
 */
#include "controls/BlinkStatic.h"

IMPLEMENT_DYNAMIC(CBlinkStatic, CColorLabel)
