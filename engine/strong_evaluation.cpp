#include "engine/strong_evaluation.h"

#include <algorithm>

#include "engine/fast/learned_value.h"

fast::LeafSettings StrongLeaf(int computerColor) {
    if (fast::TheLearnedValue() != nullptr) {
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
