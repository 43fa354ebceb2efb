#include "engine/strong_evaluation.h"

#include <algorithm>

#include "engine/fast/learned_value.h"

namespace {

// The learned evaluation is the better judge from the middle of the game on
// (its labels there come from solved or nearly solved positions), but not
// in the opening: there its labels are searches on searches. 最強 against
// 標準 (strength_bench --match 6-4, 40 games): with it from the first move,
// 29 won, 9 lost narrowly as black; with the midgame features throughout,
// 32 won, 5 lost; with it from 30 empty squares on, 37 won, 3 lost.
bool UseLearned(int empties) {
    return empties <= kLearnedLeavesFrom && fast::TheLearnedValue() != nullptr;
}

}  // namespace

fast::LeafSettings StrongLeaf(int computerColor, int empties) {
    if (UseLearned(empties)) {
        // The weights have no wipe-out term, so no colour either.
        fast::LeafSettings leaf;
        leaf.rule = fast::LeafRule::kLearned;
        return leaf;
    }
    return fast::GameMiddleLeaf(computerColor);
}

int StrongValueInDiscs(int value, int empties) {
    if (UseLearned(empties)) {
        return std::clamp(value, -64, 64);
    }
    // Fitted by least squares to exact scores of positions from games
    // between the computer's levels, 14 to 24 empty squares ahead of the end.
    constexpr int kUnitsPerDisc = 5;
    const int discs = value >= 0 ? (value + kUnitsPerDisc / 2) / kUnitsPerDisc
                                 : -((-value + kUnitsPerDisc / 2) / kUnitsPerDisc);
    return std::clamp(discs, -64, 64);
}
