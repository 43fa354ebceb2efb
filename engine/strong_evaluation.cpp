#include "engine/strong_evaluation.h"

#include <algorithm>

fast::LeafSettings StrongLeaf(int computerColor) {
    fast::LeafSettings leaf;
    leaf.rule = fast::LeafRule::kMiddle;
    leaf.weights = kGameWeights;
    leaf.computerColor = computerColor;
    return leaf;
}

int StrongValueInDiscs(int value) {
    // Fitted by least squares to exact scores of positions from games
    // between the computer's levels, 14 to 24 empty squares ahead of the end.
    constexpr int kUnitsPerDisc = 5;
    const int discs = value >= 0 ? (value + kUnitsPerDisc / 2) / kUnitsPerDisc
                                 : -((-value + kUnitsPerDisc / 2) / kUnitsPerDisc);
    return std::clamp(discs, -64, 64);
}
