#include "engine/strong_evaluation.h"

#include <algorithm>

#include "engine/fast/learned_value.h"

namespace {

// The learned evaluation can take over here: its values are already in
// discs. Against 標準 from the balanced openings it won every game as white
// but only 2 of 6 as black (strength_bench --match 6-4 --count 6: 8 of 12),
// where the midgame features win them all; until that is understood, the
// strong levels, hints and analysis keep the features.
constexpr bool kLearnedLeaves = false;

bool UseLearned() {
    return kLearnedLeaves && fast::TheLearnedValue() != nullptr;
}

}  // namespace

fast::LeafSettings StrongLeaf(int computerColor) {
    if (UseLearned()) {
        // The weights have no wipe-out term, so no colour either.
        fast::LeafSettings leaf;
        leaf.rule = fast::LeafRule::kLearned;
        return leaf;
    }
    return fast::GameMiddleLeaf(computerColor);
}

int StrongValueInDiscs(int value) {
    if (UseLearned()) {
        return std::clamp(value, -64, 64);
    }
    // Fitted by least squares to exact scores of positions from games
    // between the computer's levels, 14 to 24 empty squares ahead of the end.
    constexpr int kUnitsPerDisc = 5;
    const int discs = value >= 0 ? (value + kUnitsPerDisc / 2) / kUnitsPerDisc
                                 : -((-value + kUnitsPerDisc / 2) / kUnitsPerDisc);
    return std::clamp(discs, -64, 64);
}
