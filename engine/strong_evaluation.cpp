#include "engine/strong_evaluation.h"

#include <algorithm>

#include "engine/fast/learned_value.h"

namespace {

// From this many empty squares on the learned evaluation is the better judge
// (its labels come from solved or nearly solved positions), but not before,
// where its labels are searches on searches: 最強 with it from the first move
// loses narrowly as black (README, the strength benchmark).
constexpr int kLearnedLeavesFrom = 30;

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

int StrongValueInDiscs(int value, const fast::LeafSettings& leaf) {
    if (leaf.rule == fast::LeafRule::kLearned) {
        return std::clamp(value, -64, 64);
    }
    // Fitted by least squares to exact scores of positions from games
    // between the computer's levels, 14 to 24 empty squares ahead of the end.
    constexpr int kUnitsPerDisc = 5;
    const int discs = value >= 0 ? (value + kUnitsPerDisc / 2) / kUnitsPerDisc
                                 : -((-value + kUnitsPerDisc / 2) / kUnitsPerDisc);
    return std::clamp(discs, -64, 64);
}
