// Registers the common control classes (tree, list view, progress, up-down, animation, date and
// time picker, tooltip) once per process, before windows or dialog templates use them.
#pragma once

#include "mfc/Afx.h"

void AfxInitCommonControls();
