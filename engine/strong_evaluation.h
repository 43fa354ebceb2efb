// The evaluation behind the strongest computer's search and the estimated
// values of hints and game analysis. It stands alone so that a better
// evaluation takes its place in one change, here.
#pragma once

#include "engine/fast/fast_search.h"

// How the leaves of a search from a position with `empties` empty squares
// are valued: from kLearnedLeavesFrom empty squares on by the learned
// evaluation in discs, before that (or when the learned weights could not be
// loaded) by the midgame features, computerColor being the side whose
// wipe-out they punish, as in the specified computer.
fast::LeafSettings StrongLeaf(int computerColor, int empties);

// A value found with StrongLeaf(computerColor, empties) as the final disc
// difference it foretells for the side to move, -64 to 64.
int StrongValueInDiscs(int value, int empties);

// The most empty squares at which the learned evaluation values the leaves.
inline constexpr int kLearnedLeavesFrom = 30;
