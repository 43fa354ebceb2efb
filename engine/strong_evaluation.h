// The evaluation behind the strongest computer's search and the estimated
// values of hints and game analysis. It stands alone so that a better
// evaluation takes its place in one change, here.
#pragma once

#include "engine/fast/fast_search.h"

// How the leaves of those searches are valued: by the midgame features,
// computerColor being the side whose wipe-out they punish, as in the
// specified computer (or, once switched on in strong_evaluation.cpp, by the
// learned evaluation in discs).
fast::LeafSettings StrongLeaf(int computerColor);

// A value found with StrongLeaf as the final disc difference it foretells
// for the side to move, -64 to 64.
int StrongValueInDiscs(int value);
