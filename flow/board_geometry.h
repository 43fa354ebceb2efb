// Where the squares lie on the board picture, in the picture's pixels: a
// 24-pixel margin, then eight squares at a pitch of 48 (47 pixels of field and
// a 1-pixel line), a stone of 46 x 46 one pixel inside its square. The
// picture, the stones on it and the mapping of clicks all follow from these.
#pragma once

#include <optional>

#include "board/board.h"

namespace board_geometry {

inline constexpr int kPictureSize = 432;
inline constexpr int kMargin = 24;
inline constexpr int kPitch = 48;
inline constexpr int kStoneSize = 46;
// The last pixel of the field, and the dark border line after it.
inline constexpr int kFieldLast = kMargin + 8 * kPitch - 2;
inline constexpr int kBorderLine = kMargin + 8 * kPitch - 1;

// The top-left pixel of the square at column x, row y (1..8).
constexpr int SquareStart(int index) {
    return kMargin + kPitch * (index - 1);
}
// The top-left pixel of a stone on that square.
constexpr int StoneStart(int index) {
    return SquareStart(index) + 1;
}

// The square under the point (px, py) of the picture, if any.
constexpr std::optional<Move> SquareAt(int px, int py) {
    const int u = px - kMargin;
    const int v = py - kMargin;
    constexpr int kLast = 8 * kPitch - 1;
    if (u < 0 || u > kLast || v < 0 || v > kLast) {
        return std::nullopt;
    }
    return Move{u / kPitch + 1, v / kPitch + 1};
}

}  // namespace board_geometry
