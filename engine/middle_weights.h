// The weights of the midgame evaluation's seven features. The defaults are the
// weights the computer plays with.
#pragma once

struct MiddleWeights {
    int mobility = 1;
    int openness = -3;
    int cornerAccess = 12;
    int xSquare = 12;
    int corner = 50;
    int stable = 12;
    int pattern = 5;
    friend bool operator==(const MiddleWeights&, const MiddleWeights&) = default;
};

inline constexpr MiddleWeights kGameWeights{};
