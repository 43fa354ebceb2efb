// The evaluation behind the strongest computer's search and the estimated
// values of hints and game analysis. It stands alone so that a better
// evaluation takes its place in one change, here.
#pragma once

#include "engine/fast/engine.h"

// How the leaves of the strong searches are valued: by the learned
// evaluation in discs, or, when the learned weights could not be loaded, by
// the midgame features, computerColor being the side whose wipe-out they
// punish, as in the game's own computer.
fast::LeafSettings StrongLeaf(int computerColor);

// A value that a search with `leaf` (made by StrongLeaf) found, as the final
// disc difference it foretells for the side to move, -64 to 64.
int StrongValueInDiscs(int value, const fast::LeafSettings& leaf);
