// ReaderChecks: the checks every reader of stored objects goes through, with the allocation
// tracker on (the test program links mfc_testkit_tracked_new):
// - each damaged copy of a table (DamagedCopies) is refused, the reader keeps what it held,
//   nothing read is left and nothing is deleted twice, and the writer's stream loads after it;
// - a seeded run of mutated copies (StreamMutator) ends with each copy refused or loaded, no
//   double delete, and nothing left of the run once the reader has let go of what it loaded.
#pragma once

#include "mfc/testkit/StoredStream.h"

#include <functional>
#include <string>

struct StreamReader
{
    // Loads the bytes as the reader's file; true when the reader took them.
    std::function<bool(const std::string& bytes)> load;
    // What the reader holds, as text, compared before and after a refused load.
    std::function<std::string()> state;
    // Lets go of whatever the reader loaded last (nothing to do when it keeps nothing).
    std::function<void()> clear;
};

void ExpectDamagedCopiesRefused(const StoredStream& stream, const StreamReader& reader);
void ExpectMutationsRefusedOrLoaded(const StoredStream& stream, const StreamReader& reader, unsigned nSeed,
                                    int nCopies);
