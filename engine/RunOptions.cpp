/*
 * Keeps the process's one set of run options, built on first use.
 */
#include "engine/RunOptions.h"

RunOptions& GetRunOptions()
{
    static RunOptions s_options;
    return s_options;
}
