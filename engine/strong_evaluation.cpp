#include "engine/strong_evaluation.h"

#include <algorithm>

#include "engine/fast/learned_value.h"

fast::LeafSettings StrongLeaf(int computerColor) {
    fast::LeafSettings leaf;
    if (fast::TheLearnedValue() != nullptr) {
        // Already in discs, and the weights know far more than the midgame
        // features; they have no wipe-out term, so no colour either.
        leaf.rule = fast::LeafRule::kLearned;
        return leaf;
    }
    leaf.rule = fast::LeafRule::kMiddle;
    leaf.weights = kGameWeights;
    leaf.computerColor = computerColor;
    return leaf;
}

int StrongValueInDiscs(int value) {
    if (fast::TheLearnedValue() != nullptr) {
        return std::clamp(value, -64, 64);
    }
    // Without the learned weights: fitted by least squares to exact scores of
    // positions from games between the computer's levels, 14 to 24 empty
    // squares ahead of the end.
    constexpr int kUnitsPerDisc = 5;
    const int discs = value >= 0 ? (value + kUnitsPerDisc / 2) / kUnitsPerDisc
                                 : -((-value + kUnitsPerDisc / 2) / kUnitsPerDisc);
    return std::clamp(discs, -64, 64);
}
