// CStepHold: lets a test that runs the program in its own process hold it at an exact step (a
// rename of a backup's swap, say) to act from outside meanwhile: start a second copy, or kill it.
// Only a process whose environment names the step and whose two named events the test made
// waits: ZELVO_STEP_HOLD="<events>|<step>#<n>,<step>#<n>..." holds the n-th time a step is
// reached, sets the auto-reset event "<events>.held" and waits for "<events>.go". In every other
// process Reach costs one comparison: the variable is read once.
// Any thread may call Reach.
#pragma once

#include "mfc/Afx.h"

class CStepHold
{
public:
    // The step is reached once more.
    static void Reach(LPCSTR pszStep);
};
